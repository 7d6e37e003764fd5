#pragma once
// Emergency saves: when the program has to end at once (a hang-up, SIGTERM, a terminal
// that went away), every changed text is written to a new file of its own, and the next
// run offers it back when that same file is opened.
//
// A text with a file name goes beside its file as NAME.SAV (the whole name with ".SAV"
// added: TEXT.TXT gives TEXT.TXT.SAV, so TEXT.TXT and TEXT.DOC never share a copy); an
// untitled text into the current directory as KLX-<pid>-<n>.SAV. An existing name is
// never written over: a number is added (TEXT.TXT.SAV1, TEXT.TXT.SAV2 ...). Where the
// file's directory takes no new file, or the name would become too long there, the copy
// goes to the user's rescue folder ($XDG_STATE_HOME/klx/, by default
// ~/.local/state/klx/, mode 0700) under a name made from the file's whole path, so that
// it is found for that file and no other. The original file is never touched. The copies
// are readable by their owner alone, and only such copies are ever offered: a link, a
// file of another owner or one that others may read was not made by us.
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

class TFileTextEditor;
class TGroup;

// The emergency save name of a file beside it: its whole name and ".SAV".
std::string EmergencySaveName(std::string_view fileName);

// The rescue folder (as the system names it, ending with "/"), whether it exists or not; "" when
// neither XDG_STATE_HOME nor HOME gives an absolute directory.
std::string RescueDirectory();

// The name a copy of fileName (a full path) gets in the rescue folder, without the
// folder: the path with "%" and "/" escaped, or, where that would be too long for a
// name, a digest of the path; ".SAV" ends it, as beside the file.
std::string RescueCopyName(std::string_view fileName);
// The same into out (without allocating: the signal handler uses it);
// returns its length, 0 when capacity is too small.
size_t RescueCopyNameInto(std::string_view fileName, char* out, size_t capacity);

struct TEmergencySave {
    std::string Text;   // the text's file name, or "Unbenannt"
    std::string File;   // where it was written; empty when it could not be
    std::string Error;  // why not (German, code page 850); empty when written
};

// Writes every changed text of the file editors below root (the clipboard's excepted)
// as described above, without asking anything, and counts each text written as saved (a
// signal on the way out does not save it again). One entry per changed text.
std::vector<TEmergencySave> SaveChangedTexts(TGroup& root);

// The line standard error gets for one save: "Notsicherung: <text> -> <file>", or the
// reason it failed.
std::string EmergencySaveLine(const TEmergencySave& save);

// The rescue copy of a changed text while it is edited (rescue_copy.h): a new one under
// a free name, as an emergency save would be made, its name into name; or the same copy
// written over anew, never following a link. False when it could not be written.
bool WriteNewRescueCopy(const TFileTextEditor& editor, std::string& name);
bool WriteOverRescueCopy(const TFileTextEditor& editor, const std::string& name);

struct TFoundEmergencySave {
    std::string File;         // empty when there is none
    timespec ModifiedAt{};    // its modification time
};

// The emergency saves of fileName (NAME.SAV or NAME.SAV<number> beside it or under its
// own name in the rescue folder) that are newer than the file (than nothing when the
// file does not exist), the newest first. Only regular files of the user that nobody
// else may read count.
std::vector<TFoundEmergencySave> FindEmergencySaves(std::string_view fileName);

// Opens a found emergency save for reading, without following a link, and only when it
// still is one of the user's own copies (see above); -1 otherwise.
int OpenEmergencySave(const std::string& file);
