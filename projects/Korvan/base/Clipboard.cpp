#include "Clipboard.h"

#include <atomic>

namespace {
std::atomic<IClipboard*> g_clipboard{nullptr};
}

void InstallClipboard(IClipboard* clipboard) { g_clipboard.store(clipboard); }

IClipboard* CurrentClipboard() { return g_clipboard.load(); }
