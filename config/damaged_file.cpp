/*
 * Copies a damaged file to path + ".DEFEKT" and records one note, whether or not the copy worked;
 * DamagedFileNotes returns all notes so far.
 */
#include "config/damaged_file.h"

#include "framework/core/cp850.h"
#include "framework/system/file_service.h"

namespace {
std::vector<std::string>& Notes()
{
    // Built on first use, and one list for the whole run.
    static std::vector<std::string> notes;
    return notes;
}
}  // namespace

void KeepDamagedFile(const std::string& path)
{
    const std::string kept = path + ".DEFEKT";
    if (KeepCopyAs(path, kept))
        Notes().push_back("Die besch\x84" "digte Datei " + NameForDisplay(path) + " wurde als " + NameForDisplay(kept) +
                          " aufbewahrt.");
    else
        Notes().push_back("Die besch\x84" "digte Datei " + NameForDisplay(path) + " lie\xE1 sich nicht aufbewahren.");
}

const std::vector<std::string>& DamagedFileNotes() { return Notes(); }
