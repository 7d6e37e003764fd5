#pragma once
// The file names of a file group entry of the settings file ("Gruppe7=a.txt,b.txt").
#include <cstddef>
#include <string>
#include <vector>

// A group opens at most this many files; names beyond it are ignored.
constexpr std::size_t MaxGroupNames = 100;

// Splits a group value at every ",": k commas give k+1 names (at most MaxGroupNames, the
// first ones). Nothing is trimmed, so blanks around a name belong to it, and empty names
// (two adjacent commas, a leading or trailing comma, an empty value) are kept: the caller
// opens an untitled window for each.
std::vector<std::string> SplitGroupNames(const std::string& value);
