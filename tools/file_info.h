#pragma once
// The file information (Ctrl-F1): a file chosen in the file dialog is counted on disk, in
// four passes with a notice for each, and its name, size, words, pages and lines are shown.
#include <cstdint>
#include <string>

struct TFileCounts {
    uint64_t Size = 0;  // bytes
    std::string Form;   // "UTF-8, LF" ...; empty when the file could not be read
    uint64_t Words = 0;
    uint64_t Pages = 0;
    uint64_t Lines = 0;
};

// Counts the file (the system's name) by the rules of tools/file_counter.h: size and form,
// then pages, lines and words, each pass with its notice. A pass that cannot open the file
// leaves its count at 0 and shows nothing; only regular files are read.
TFileCounts CountFile(const std::string& fileName);

// The text of the result box for a file name and its counts: seven lines, the first
// empty, the others centred, numbers with thousands dots.
std::string FileInfoText(const std::string& fileName, const TFileCounts& counts);

// The command's handler: the file dialog, the counting and the result box.
void ShowFileInfo();
