// Where the main frame opens, from the placement the settings keep.

#include <algorithm>

#include "KorvanIni.h"

namespace {

// A saved x of this or more means that no position was saved.
constexpr int kNoSavedPosition = 3001;
constexpr int kMinWidth = 120;
constexpr int kMinHeight = 90;
// The first placement: at (10, 5), as large as the work area allows within
// these bounds.
constexpr int kFirstX = 10;
constexpr int kFirstY = 5;
constexpr int kFirstMinWidth = 620;
constexpr int kFirstMaxWidth = 800;
constexpr int kFirstMinHeight = 460;
constexpr int kFirstMaxHeight = 640;

} // namespace

FramePlacement TKorvanIni::FramePlacementFor(const ScreenRect& workArea, const ScreenRect* monitorWorkArea) const
{
    FramePlacement frame{savedFrameX, savedFrameY, savedFrameWidth, savedFrameHeight};
    if (!monitorWorkArea) {
        frame.x = std::max(frame.x, 0);
        frame.y = std::max(frame.y, 0);
    }
    if (frame.x < kNoSavedPosition) {
        frame.width = std::max(frame.width, kMinWidth);
        frame.height = std::max(frame.height, kMinHeight);
    } else {
        frame.x = kFirstX;
        frame.y = kFirstY;
        frame.width = std::clamp(workArea.Width() - kFirstX, kFirstMinWidth, kFirstMaxWidth);
        frame.height = std::clamp(workArea.Height() - kFirstY, kFirstMinHeight, kFirstMaxHeight);
    }
    if (monitorWorkArea) {
        // Fitted into the nearest monitor: no larger than it, moved left
        // and up until it ends inside, and never past its left and top.
        const ScreenRect& monitor = *monitorWorkArea;
        frame.width = std::min(frame.width, monitor.Width());
        frame.height = std::min(frame.height, monitor.Height());
        frame.x = std::max(std::min(frame.x, monitor.right - frame.width), monitor.left);
        frame.y = std::max(std::min(frame.y, monitor.bottom - frame.height), monitor.top);
    }
    return frame;
}

void TKorvanIni::SaveFramePlacement(const ScreenRect& window, bool maximised, bool minimised) const
{
    if (!maximised && !minimised) {
        WriteInt(kIniPosition, kKeyX6, window.left);
        WriteInt(kIniPosition, kKeyY6, window.top);
        WriteInt(kIniPosition, kKeyW6, window.Width());
        WriteInt(kIniPosition, kKeyH6, window.Height());
    }
    WriteInt(kIniPosition, kKeyMax, maximised ? 1 : 0);
}
