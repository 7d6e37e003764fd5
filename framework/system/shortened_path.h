#pragma once
// A path shown in little room: the file name is kept whole and the path shortened from the
// left, at a directory separator, behind "..." (code page 850 has no ellipsis character):
// "/home/anna/texte/korrespondenz/brief.txt" in 30 cells is ".../korrespondenz/brief.txt".
#include <string>

// path itself when it fits in maxLen bytes; else the longest ".../tail" that fits, where
// tail starts at a separator; else the file name alone when that fits; else "..." and the
// file name's end; never more than maxLen bytes ("" for maxLen <= 0).
std::string ShortenedPath(const std::string& path, int maxLen);
