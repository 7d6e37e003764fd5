#pragma once
// Opening files: edit windows for names, masks and file groups, and applying the command
// line. OpenEditor is the one way an edit window is made.
#include <string>
#include <vector>

class TEditorWindow;

// The hidden clipboard window, created at start-up (window number 1); nullptr if that
// failed.
extern TEditorWindow* ClipWindow;

// Opens an edit window on fileName ("" for a new, untitled text) filling the desktop,
// with the next free window number; hidden when visible is false. A file that is open
// already (under any name: the same device and inode) gets no second window: its window
// is selected and returned. A visible window
// starts with the auto-indent and wrap modes stored in the settings. nullptr when the
// window could not be made (the file could not be loaded, memory ran out).
TEditorWindow* OpenEditor(const std::string& fileName, bool visible);

// Opens every file that matches mask (its directory as the system names it; its name part
// is matched against the names as shown), in the order the file dialog lists them (letter
// case folded); mask becomes the full name of the last file opened.
// No match: the message "Datei(en) <mask> nicht gefunden!".
void OpenWildcard(std::string& mask);

// The message 044 for a group number that has no entry.
std::string GroupNotFoundMessage(const std::string& number);

// Opens the files of the group "Gruppe" + number of the settings, then cascades.
void OpenGroup(const std::string& number);
// Asks for a group number ("Gruppe \x94ffnen") and opens that group.
void GroupOpenDialog();
// Asks for a mask ("Diverse \x94ffnen") and opens the matching files.
void OpenSeveralDialog();
// The open dialog, then the chosen file.
void OpenFileDialog();

// Applies the command line's options and opens its files, then cascades the windows.
// After "--" every parameter is a file name or mask.
// With /D, or with the setting ArbeitsoberflächeSichern on, the saved desktop is
// reopened after that.
void ProcessCommandLine(const std::vector<std::string>& params);
