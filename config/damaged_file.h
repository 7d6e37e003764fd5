#pragma once
// The program's own files (KLX.CFG, KLX.DSK) that exist but cannot be read as what they
// should be: each is kept as NAME.DEFEKT before a new one takes its place, and the user
// gets one note about it when the program has ended.
#include <string>
#include <vector>

// Keeps the file at path as path + ".DEFEKT" and notes that for the end.
void KeepDamagedFile(const std::string& path);
// The notes so far (code page 850), one line each.
const std::vector<std::string>& DamagedFileNotes();
