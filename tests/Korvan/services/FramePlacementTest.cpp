#include <gtest/gtest.h>

#include "FreshSettingsFolder.h"
#include "KorvanIni.h"

namespace {

using FramePlacementTest = FreshSettingsFolder;

TEST_F(FramePlacementTest, SavedOrFirstPlacement)
{
    const ScreenRect workArea{0, 0, 1920, 1040};
    const ScreenRect smallArea{0, 0, 700, 500};
    const struct {
        const char* label;
        int x, y, width, height; // as saved; x 6000 and y -1: none saved
        ScreenRect area;
        FramePlacement expected;
    } cases[] = {
        {"nothing saved", 6000, -1, 620, 460, workArea, {10, 5, 800, 640}},
        {"nothing saved, small screen", 6000, -1, 620, 460, smallArea, {10, 5, 690, 495}},
        {"2999 is a position", 2999, 20, 700, 500, workArea, {2999, 20, 700, 500}},
        {"3001 is none", 3001, 20, 700, 500, workArea, {10, 5, 800, 640}},
        {"tiny frame grows", 100, 100, 50, 40, workArea, {100, 100, 120, 90}},
        {"negative without monitors", -300, -20, 700, 500, workArea, {0, 0, 700, 500}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TKorvanIni ini;
        ini.SaveFramePlacement(ScreenRect{c.x, c.y, c.x + c.width, c.y + c.height}, false, false);
        if (c.y < 0)
            ini.WriteText(kIniPosition, kKeyY6, nullptr);
        if (c.x == 6000)
            ini.WriteText(kIniPosition, kKeyX6, nullptr);
        ini.LoadAll();
        const FramePlacement frame = ini.FramePlacementFor(c.area, nullptr);
        EXPECT_EQ(frame.x, c.expected.x);
        EXPECT_EQ(frame.y, c.expected.y);
        EXPECT_EQ(frame.width, c.expected.width);
        EXPECT_EQ(frame.height, c.expected.height);
    }
}

TEST_F(FramePlacementTest, FittedIntoTheNearestMonitor)
{
    TKorvanIni ini;
    // Saved on a second monitor that is gone.
    ini.SaveFramePlacement(ScreenRect{2500, 300, 3300, 1200}, false, false);
    ini.LoadAll();
    const ScreenRect monitor{0, 0, 1920, 1040};
    const FramePlacement frame = ini.FramePlacementFor(monitor, &monitor);
    EXPECT_EQ(frame.x, 1120);
    EXPECT_EQ(frame.y, 140);
    EXPECT_EQ(frame.width, 800);
    EXPECT_EQ(frame.height, 900);
    // Taller than the monitor: cut to it, moved left until it ends inside.
    const ScreenRect small{-1280, 0, 0, 800};
    const FramePlacement cut = ini.FramePlacementFor(monitor, &small);
    EXPECT_EQ(cut.x, -800);
    EXPECT_EQ(cut.y, 0);
    EXPECT_EQ(cut.width, 800);
    EXPECT_EQ(cut.height, 800);

    // A maximised frame keeps its last rectangle and records "Max".
    ini.SaveFramePlacement(ScreenRect{0, 0, 10, 10}, true, false);
    ini.LoadAll();
    EXPECT_EQ(ini.frameMaximised, 1);
    EXPECT_EQ(ini.savedFrameX, 2500);
}

} // namespace
