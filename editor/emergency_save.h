#pragma once
// Emergency saves: when the program has to end at once (a hang-up, SIGTERM, a terminal
// that went away), every changed text is written to a new file of its own, and the next
// run offers it back when the file is opened.
//
// A text with a file name goes beside its file as NAME.SAV (the name with its extension
// replaced, as for backups: TEXT.TXT gives TEXT.SAV); an untitled text into the current
// directory as KLX-<pid>-<n>.SAV. An existing name is never written over: a number is
// added (TEXT.SAV1, TEXT.SAV2 ...). Where the file's directory takes no new file, the
// current directory and then the home directory are tried. The original file is never
// touched. The copies are readable by their owner alone.
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

class TGroup;

// The emergency save name of a file: its directory and name, ".SAV" for the extension.
std::string EmergencySaveName(std::string_view fileName);

struct TEmergencySave {
    std::string Text;   // the text's file name, or "Unbenannt"
    std::string File;   // where it was written; empty when it could not be
    std::string Error;  // why not (German, code page 850); empty when written
};

// Writes every changed text of the file editors below root (the clipboard's excepted)
// as described above, without asking anything. One entry per changed text.
std::vector<TEmergencySave> SaveChangedTexts(TGroup& root);

// The line standard error gets for one save: "Notsicherung: <text> -> <file>", or the
// reason it failed.
std::string EmergencySaveLine(const TEmergencySave& save);

struct TFoundEmergencySave {
    std::string File;         // empty when there is none
    timespec ModifiedAt{};    // its modification time
};

// The newest emergency save of fileName (NAME.SAV or NAME.SAV<number> beside it) that is
// newer than the file, or than nothing when the file does not exist.
TFoundEmergencySave FindEmergencySave(std::string_view fileName);
