// This process's resident memory from /proc/self/status, for the memory benchmarks.
#pragma once

#include <fstream>
#include <string>

// VmRSS (now) or VmHWM (peak) in bytes; -1 when the line is missing.
inline long long ProcessMemory(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string want = std::string(key) + ":";
    while (std::getline(in, line))
        if (line.rfind(want, 0) == 0)
            return std::stoll(line.substr(want.size())) * 1024;
    return -1;
}
