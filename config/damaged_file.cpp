#include "config/damaged_file.h"

#include "framework/system/file_service.h"

namespace {
std::vector<std::string>& Notes()
{
    static std::vector<std::string> notes;
    return notes;
}
}  // namespace

void KeepDamagedFile(const std::string& path)
{
    const std::string kept = path + ".DEFEKT";
    if (KeepCopyAs(path, kept))
        Notes().push_back("Die besch\x84" "digte Datei " + path + " wurde als " + kept + " aufbewahrt.");
    else
        Notes().push_back("Die besch\x84" "digte Datei " + path + " lie\xE1 sich nicht aufbewahren.");
}

const std::vector<std::string>& DamagedFileNotes() { return Notes(); }
