// klxhelpc <source> <output>: compiles a help source into a help file. On any error the
// messages go to standard error, the exit code is 1 and the output is left untouched.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "framework/core/stream.h"
#include "framework/help/help_compiler.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: klxhelpc <source> <output>\n";
        return 2;
    }
    const std::string sourceName = argv[1];
    const std::string outputName = argv[2];

    std::ifstream in(sourceName, std::ios::binary);
    std::stringstream source;
    if (in) source << in.rdbuf();
    if (!in || in.bad()) {
        std::cerr << "klxhelpc: cannot read " << sourceName << ": " << std::strerror(errno) << "\n";
        return 1;
    }

    THelpCompiler compiler;
    if (!compiler.Compile(source.str(), sourceName)) {
        for (const std::string& e : compiler.Errors()) std::cerr << e << "\n";
        std::cerr << "klxhelpc: " << compiler.Errors().size() << " error(s), " << outputName << " not written\n";
        return 1;
    }
    TMemoryStream compiled;
    if (!compiler.Write(compiled)) {
        for (const std::string& e : compiler.Errors()) std::cerr << e << "\n";
        return 1;
    }

    // Written beside the target and renamed, so a failed write leaves no half file.
    const std::string temp = outputName + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(compiled.Bytes().data(), static_cast<std::streamsize>(compiled.Bytes().size()));
        out.close();
        if (!out) {
            std::cerr << "klxhelpc: cannot write " << temp << ": " << std::strerror(errno) << "\n";
            std::remove(temp.c_str());
            return 1;
        }
    }
    if (std::rename(temp.c_str(), outputName.c_str()) != 0) {
        std::cerr << "klxhelpc: cannot create " << outputName << ": " << std::strerror(errno) << "\n";
        std::remove(temp.c_str());
        return 1;
    }
    return 0;
}
