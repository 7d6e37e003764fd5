#pragma once
// The two macro files: the data file (MacroBaseName + ".MAC", one 12-byte record per
// event of every macro) and the index file (MacroBaseName + ".NDX", one 55-byte record per
// macro: name, Start, Count). With the program's base name "KLX" both lie in the current
// directory as it is when they are opened. Index records stand in the order their
// recordings were stopped; each macro's events lie at data records Start to
// Start + Count - 1.
#include <cstdint>
#include <string>

#include "macros/macro_state.h"
#include "macros/record_file.h"

// Open while a recording runs, and for the moment a list, a playback or a deletion needs
// them otherwise.
extern TRecordFile MacroFile;
extern TRecordFile MacroIndexFile;

std::string MacroFileName();
std::string MacroIndexFileName();

// Opens both files for reading and writing, creating a missing one empty. When the data
// file fails, message 093 is shown; when the index file fails, message 094, and the data
// file is closed again. True when both are open.
bool OpenMacroFiles();
void CloseMacroFiles();

// The macro files for one task that reads them. While a recording runs, its open files
// are used and both positions are put back at the end of the task; otherwise both files
// are opened (OpenMacroFiles, with its messages) and closed at the end.
class TMacroFilesAccess {
public:
    TMacroFilesAccess();
    ~TMacroFilesAccess();
    TMacroFilesAccess(const TMacroFilesAccess&) = delete;
    TMacroFilesAccess& operator=(const TMacroFilesAccess&) = delete;

    // Whether both files are there to read.
    bool Ok() const { return ok_; }

private:
    bool shared_ = false;
    bool ok_ = false;
    int64_t dataPos_ = -1;
    int64_t indexPos_ = -1;
};

// Appends the events of the macro of index record recordNo to queue, from its Start on;
// events that would lie outside the data file (a damaged record) are left out. False when
// the record does not exist or a file cannot be read. The files must be open.
bool LoadMacro(int64_t recordNo, TMacroQueue& queue);

// The number of the first index record named name, or -1 when there is none (or the
// index cannot be read). The files must be open.
int64_t FindMacro(const std::string& name);

// Rewrites both open macro files without the macro of index record recordNo. The other
// macros keep their order; each one's events are read from its Start (as far as the data
// file holds them) and given the Start of their new place, so events that no index record
// points at are left behind. Both new files are written in full beside the old ones
// (NAME.neu), the old ones are kept beside too (NAME.alt), and only then the new files take
// their places one after the other; should a step fail, both old files are put back, and
// should even that fail, the user is told that KLX.NDX no longer matches KLX.MAC. Nothing
// is left beside. Closes the macro files. False when a step failed.
bool RemoveMacroFromFiles(int64_t recordNo);
// The rename the step above uses (::rename); a test puts a failing one here.
extern int (*MacroFileRename)(const char* from, const char* to);
