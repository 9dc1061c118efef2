#pragma once

// The standard Windows time-zone list, kept as data: each zone's key name
// (as users of that system write it, "Eastern Standard Time"), its display
// text without the "(UTC-05:00) " prefix, and the tz database zone that
// holds its rules. Rows are in the order of the Windows list (by offset).

struct WindowsZoneName {
    const char* windowsName;
    const char* displayText;
    const char* tzName;
};

// The rows and their count.
const WindowsZoneName* WindowsZoneNames(int& count);

// The tz name of a Windows key name (compared without regard to ASCII
// case), or null.
const char* TzNameOfWindowsZone(const char* windowsName);
