#pragma once

// The clipboard as the program sees it: text in one of two formats, plain
// text or the format named "CSV" that spreadsheets offer. The host installs
// its clipboard (the console keeps the text in memory; the desktop host
// uses the system's); without one nothing is offered.

#include <string>
#include <string_view>

enum class ClipboardFormat { Text, Csv };

class IClipboard {
public:
    virtual ~IClipboard() = default;
    // The text held in `format`; false (and `out` left alone) when the
    // clipboard offers none in that format.
    virtual bool GetText(ClipboardFormat format, std::string& out) const = 0;
    // Replaces the clipboard's contents by `text` in `format`.
    virtual void SetText(ClipboardFormat format, std::string_view text) = 0;
};

// Installs the clipboard (null removes it); it outlives its installation.
void InstallClipboard(IClipboard* clipboard);
IClipboard* CurrentClipboard();
