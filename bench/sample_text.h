#pragma once
// The text the editor's benchmarks load: the same every run, like a file of prose.
#include <cstdint>
#include <string>

// size bytes of lines of 20 to 75 characters with words, TABs now and then, and CR LF
// line ends.
std::string SampleLines(uint32_t size);
