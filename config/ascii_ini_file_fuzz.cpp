// Fuzz target: KLX.INI of any bytes is read, looked into, changed and turned back into text.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "config/ascii_ini_file.h"
#include "config/group_names.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // In memory where the system has it: a file on a disk would make every run slow.
    static const std::string path =
        std::string(::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + "/klx-fuzz-" + std::to_string(::getpid()) + ".INI";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    {
        TAsciiIniFile ini(path);
        const std::string text(reinterpret_cast<const char*>(data), size);
        // Keys and sections taken from the input itself, so that they are found now and then.
        const std::string section = text.substr(0, size % 7);
        const std::string key = text.substr(size % 5, 6);
        ini.ReadString("Konfiguration", "Gruppe1", "");
        ini.ReadBool("Konfiguration", "BackupDateien", false);
        SplitGroupNames(ini.ReadString(section, key, text.substr(0, 40)));
        ini.WriteString(section, key, text.substr(size / 2, 300));
        ini.WriteBool("Konfiguration", key, size % 2 == 0);
        ini.Text();
    }
    std::remove(path.c_str());
    return 0;
}
