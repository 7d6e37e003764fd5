#pragma once
// The commands the program adds inside its file and directory dialogs. They only need to
// differ from every other command those dialogs see; all lie above 255 and so can never
// be disabled.
#include <cstdint>

constexpr uint16_t cmDirCreate = 808;   // create a directory below the focused tree entry
constexpr uint16_t cmDirDelete = 809;   // delete the directory of the focused tree entry
constexpr uint16_t cmFileDelete = 810;  // delete the file named in the file dialog
