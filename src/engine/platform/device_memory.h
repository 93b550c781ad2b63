#pragma once

#include <string_view>

namespace kerbside {

class Log;

// The device's total memory in MB, from the "MemTotal:" line of /proc/meminfo (kB,
// divided down and capped at the largest int). 0 when it cannot be told: the game reads
// 0 as "size not reported". Reading fails with a warning naming the file, never an error:
// the game runs on without it.
int deviceMemoryMB(Log& log);

// The MemTotal of a /proc/meminfo text in MB; 0 when the line is missing or garbled.
int memTotalMB(std::string_view meminfo);

}  // namespace kerbside
