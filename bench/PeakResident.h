#pragma once
// The peak resident size of this process since it was started (VmHWM in
// /proc/self/status), in kilobytes; -1 when it cannot be read. Unlike the
// ru_maxrss a parent gets from wait4, it does not include the parent's size
// at the time of the fork.
#include <cstdio>
#include <cstdlib>
#include <cstring>

inline long peakResidentKilobytes()
{
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::atol(line + 6);
    std::fclose(f);
    return kb;
}

// Resets the peak resident size to the present size (through
// /proc/self/clear_refs), so peakResidentKilobytes tells the peak of what
// follows; false when the system does not allow it.
inline bool resetPeakResident()
{
    std::FILE* f = std::fopen("/proc/self/clear_refs", "w");
    if (!f) return false;
    const bool written = std::fputs("5", f) >= 0;
    return std::fclose(f) == 0 && written;
}
