#pragma once

#include <string_view>

namespace kerbside {

class Log;

// The device's total memory in MB. On a desktop, from the "MemTotal:" line of
// /proc/meminfo (kB, divided down and capped at the largest int); 0 when it cannot be
// told: the game reads 0 as "size not reported". Reading fails with a warning naming the
// file, never an error: the game runs on without it. In a browser, from
// navigator.deviceMemory through browserMemoryMB (device_memory_web.cpp).
int deviceMemoryMB(Log& log);

// The MemTotal of a /proc/meminfo text in MB; 0 when the line is missing or garbled.
int memTotalMB(std::string_view meminfo);

// What a browser that says nothing of its memory (Safari, Firefox) is taken to have: the
// middle of the range phones report, so such a browser starts on medium graphics.
inline constexpr double kUnreportedBrowserMemoryGB = 4;

// navigator.deviceMemory (GB, which browsers round to a power of two from 0.25 up) in
// MB, 1024 to the GB, capped at the largest int; kUnreportedBrowserMemoryGB when the
// browser gives none (0, negative or not a number).
int browserMemoryMB(double gigabytes);

}  // namespace kerbside
