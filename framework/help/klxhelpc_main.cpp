// klxhelpc <source> <output> [<contexts header>]: compiles a help source into a help file
// and, when asked, writes the header naming its help contexts (help_compiler.h). On any
// error the messages go to standard error, the exit code is 1 and no output is touched.
// The header is rewritten only when its text changes, so that the sources including it
// are not rebuilt for a change of the help text alone.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "framework/core/stream.h"
#include "framework/help/help_compiler.h"

namespace {

bool ReadFile(const std::string& name, std::string& text)
{
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    if (in) s << in.rdbuf();
    text = s.str();
    return in && !in.bad();
}

// Written beside the target and renamed, so a failed write leaves no half file.
bool WriteFile(const std::string& name, std::string_view bytes)
{
    const std::string temp = name + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::cerr << "klxhelpc: cannot write " << temp << ": " << std::strerror(errno) << "\n";
            std::remove(temp.c_str());
            return false;
        }
    }
    if (std::rename(temp.c_str(), name.c_str()) != 0) {
        std::cerr << "klxhelpc: cannot create " << name << ": " << std::strerror(errno) << "\n";
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::cerr << "usage: klxhelpc <source> <output> [<contexts header>]\n";
        return 2;
    }
    const std::string sourceName = argv[1];
    const std::string outputName = argv[2];
    const std::string headerName = argc == 4 ? argv[3] : "";

    std::string source;
    if (!ReadFile(sourceName, source)) {
        std::cerr << "klxhelpc: cannot read " << sourceName << ": " << std::strerror(errno) << "\n";
        return 1;
    }

    THelpCompiler compiler;
    TMemoryStream compiled;
    std::string header;
    if (!compiler.Compile(source, sourceName) || !compiler.Write(compiled) ||
        (!headerName.empty() && !compiler.WriteContextHeader(header))) {
        for (const std::string& e : compiler.Errors()) std::cerr << e << "\n";
        std::cerr << "klxhelpc: " << compiler.Errors().size() << " error(s), " << outputName << " not written\n";
        return 1;
    }

    if (!WriteFile(outputName, compiled.Bytes())) return 1;
    std::string oldHeader;
    if (!headerName.empty() && !(ReadFile(headerName, oldHeader) && oldHeader == header) &&
        !WriteFile(headerName, header))
        return 1;
    return 0;
}
