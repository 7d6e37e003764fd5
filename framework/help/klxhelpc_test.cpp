// The help compiler as the build runs it: the help file and the header naming its contexts,
// the header rewritten only when its text changes, and a faulty source reported with its
// line, nothing written.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

#include "framework/testing/temp_directory.h"

namespace {

namespace fs = std::filesystem;

#ifdef KLX_HELP_COMPILER
const char* const kCompiler = KLX_HELP_COMPILER;
#else
const char* const kCompiler = nullptr;
#endif

class Klxhelpc : public ::testing::Test {
protected:
    TTempDirectory dir;
    fs::path output = dir.Path() / "HILFE.HLP";
    fs::path header = dir.Path() / "help_contexts.h";

    std::string errors;  // standard error of the last run

    // Runs the compiler on a source file; its exit code.
    int Run(const fs::path& source)
    {
        const fs::path stderrFile = dir.Path() / "stderr.txt";
        const std::string command = std::string("\"") + kCompiler + "\" \"" + source.string() + "\" \"" +
                                    output.string() + "\" \"" + header.string() + "\" 2>\"" +
                                    stderrFile.string() + "\"";
        const int status = std::system(command.c_str());
        errors = ReadWholeFile(stderrFile);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Runs the compiler on text; its exit code.
    int Compile(const std::string& text) { return Run(dir.File("hilfe.txt", text)); }
};

TEST_F(Klxhelpc, WritesTheHeaderOnlyWhenItsTextChanges)
{
    ASSERT_NE(kCompiler, nullptr) << "the build did not say where klxhelpc is";
    ASSERT_EQ(Compile(".topic Index = 1\nText.\n.topic Suchen = 73, SuchenDialog = 74\nMehr Text.\n"), 0);
    const std::string first = ReadWholeFile(header);
    EXPECT_NE(first.find("constexpr uint16_t hcSuchenDialog = 74;\n"), std::string::npos) << first;
    EXPECT_TRUE(fs::exists(output));

    // Another text under the same topics: a new help file, the header untouched.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    fs::last_write_time(header, old);
    fs::remove(output);
    ASSERT_EQ(Compile(".topic Index = 1\nAnderer Text.\n.topic Suchen = 73, SuchenDialog = 74\nMehr Text.\n"), 0);
    EXPECT_TRUE(fs::exists(output));
    EXPECT_EQ(fs::last_write_time(header), old);
    EXPECT_EQ(ReadWholeFile(header), first);

    // A context renumbered: the header follows.
    ASSERT_EQ(Compile(".topic Index = 1\nText.\n.topic Suchen = 73, SuchenDialog = 75\nMehr Text.\n"), 0);
    EXPECT_NE(ReadWholeFile(header).find("constexpr uint16_t hcSuchenDialog = 75;\n"), std::string::npos);

    // A name that cannot be a constant: an error, neither file touched.
    fs::last_write_time(header, old);
    fs::remove(output);
    EXPECT_EQ(Compile(".topic Index = 1\nText.\n.topic Suchen = 73, Suchen-Dialog = 75\nMehr Text.\n"), 1);
    EXPECT_FALSE(fs::exists(output));
    EXPECT_EQ(fs::last_write_time(header), old);
}

TEST_F(Klxhelpc, ReportsAFaultySourceWithItsLineAndWritesNothing)
{
    ASSERT_NE(kCompiler, nullptr) << "the build did not say where klxhelpc is";
    EXPECT_EQ(Compile(".topic Index = 1\nSiehe {Fehlt}.\n"), 1);
    EXPECT_NE(errors.find((dir.Path() / "hilfe.txt").string() + ":2: cross reference to an unknown topic 'Fehlt'"),
              std::string::npos)
        << errors;
    EXPECT_FALSE(fs::exists(output));
    EXPECT_FALSE(fs::exists(output.string() + ".tmp"));

    EXPECT_EQ(Run(dir.Path() / "gibt-es-nicht.txt"), 1);
    EXPECT_NE(errors.find("cannot read"), std::string::npos) << errors;
}

}  // namespace
