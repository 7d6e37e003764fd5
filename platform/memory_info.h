#pragma once
// How much memory the program can still have: the system's estimate of memory available
// for starting new work without swapping (MemAvailable of /proc/meminfo).
#include <cstdint>
#include <string_view>

// The available memory in kB, or -1 when the system does not tell.
int64_t AvailableMemoryKb();

// The MemAvailable value (kB) of a /proc/meminfo text, or -1 when it has none.
int64_t ParseMemAvailableKb(std::string_view meminfo);
