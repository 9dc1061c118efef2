#pragma once

// The console's clipboard: the last text put there, kept in memory in the
// one format it was put in.

#include "Clipboard.h"

class ConsoleClipboard : public IClipboard {
public:
    bool GetText(ClipboardFormat format, std::string& out) const override
    {
        if (!m_held || format != m_format)
            return false;
        out = m_text;
        return true;
    }
    void SetText(ClipboardFormat format, std::string_view text) override
    {
        m_format = format;
        m_text.assign(text);
        m_held = true;
    }

private:
    bool m_held = false;
    ClipboardFormat m_format = ClipboardFormat::Text;
    std::string m_text;
};
