// Tests of the printer: the bytes reach the command of KLX_PRINTER unchanged, the
// command's output never reaches the program's, and a command that is missing or reads
// nothing neither hangs nor kills the program.
#include "platform/printer.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "framework/testing/temp_directory.h"

namespace {

// The printer command runs on its own: wait until path holds expected (or give up).
std::string WaitForFile(const std::string& path, const std::string& expected)
{
    std::string s;
    for (int i = 0; i < 500; ++i) {
        s = ReadWholeFile(path);
        if (s == expected) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return s;
}

class PrinterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* value = std::getenv("KLX_PRINTER");
        had_ = value != nullptr;
        if (had_) saved_ = value;
    }
    void TearDown() override
    {
        if (had_)
            ::setenv("KLX_PRINTER", saved_.c_str(), 1);
        else
            ::unsetenv("KLX_PRINTER");
    }
    std::string Path(const std::string& name) const { return dir_ / name; }

private:
    bool had_ = false;
    std::string saved_;
    TTempDirectory dir_;
};

TEST_F(PrinterTest, TheCommandIsKlxPrinterOrLpr)
{
    ::unsetenv("KLX_PRINTER");
    EXPECT_EQ(PrinterCommand(), "lpr");
    ::setenv("KLX_PRINTER", "", 1);
    EXPECT_EQ(PrinterCommand(), "lpr");
    ::setenv("KLX_PRINTER", "lp -d buero", 1);
    EXPECT_EQ(PrinterCommand(), "lp -d buero");
}

TEST_F(PrinterTest, TheBytesReachTheCommandUnchanged)
{
    std::string bytes = "Zeile\r\n\x84\x94\x81\xE1\x0C\r\n";
    bytes += std::string("\0\xFF", 2);
    ::setenv("KLX_PRINTER", ("cat > '" + Path("out") + "'").c_str(), 1);
    EXPECT_TRUE(PrintBytes(bytes));
    EXPECT_EQ(WaitForFile(Path("out"), bytes), bytes);
}

TEST_F(PrinterTest, TheCommandsOutputDoesNotReachTheProgramsOutput)
{
    ::setenv("KLX_PRINTER", ("echo ausgabe; echo fehler >&2; cat > '" + Path("out") + "'").c_str(), 1);
    // The program's standard output and error go to a file for the duration.
    std::fflush(stdout);
    std::fflush(stderr);
    const int savedOut = ::dup(1);
    const int savedErr = ::dup(2);
    const int capture = ::open(Path("captured").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(capture, 0);
    ::dup2(capture, 1);
    ::dup2(capture, 2);
    const bool printed = PrintBytes("Text");
    const std::string out = WaitForFile(Path("out"), "Text");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ::dup2(savedOut, 1);
    ::dup2(savedErr, 2);
    ::close(savedOut);
    ::close(savedErr);
    ::close(capture);
    EXPECT_TRUE(printed);
    EXPECT_EQ(out, "Text");
    EXPECT_EQ(ReadWholeFile(Path("captured")), "");
}

TEST_F(PrinterTest, AMissingCommandOrOneThatReadsNothingEndsPrintingQuickly)
{
    // More than a pipe holds, so that the write meets the closed pipe.
    const std::string bytes(1 << 20, 'x');
    for (const char* command : {"/nonexistent/lpr", "true", "exit 3"}) {
        SCOPED_TRACE(command);
        ::setenv("KLX_PRINTER", command, 1);
        const auto start = std::chrono::steady_clock::now();
        std::string reason;
        EXPECT_FALSE(PrintBytes(bytes, &reason));
        EXPECT_FALSE(reason.empty());
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    }
    // The program is still here, and printing still works.
    ::setenv("KLX_PRINTER", ("cat > '" + Path("out") + "'").c_str(), 1);
    EXPECT_TRUE(PrintBytes("danach"));
    EXPECT_EQ(WaitForFile(Path("out"), "danach"), "danach");
}

// A short text fits in the pipe: a command that is not there, or fails at once, is told
// all the same, with the reason; one that works is not.
TEST_F(PrinterTest, ACommandThatFailsSoonIsToldWithItsReason)
{
    const struct {
        std::string Command;
        bool Printed;
        std::string Reason;
    } cases[] = {
        {"kalix-gibt-es-nicht-lpr", false, "Druckbefehl \"kalix-gibt-es-nicht-lpr\" nicht gefunden."},
        {"cat >/dev/null; exit 2", false, "Druckbefehl \"cat >/dev/null; exit 2\" endete mit Fehler 2."},
        {"cat > '" + Path("ok") + "'", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Command);
        ::setenv("KLX_PRINTER", c.Command.c_str(), 1);
        std::string reason;
        EXPECT_EQ(PrintBytes("kurz", &reason), c.Printed);
        EXPECT_EQ(reason, c.Reason);
    }
    EXPECT_EQ(WaitForFile(Path("ok"), "kurz"), "kurz");
}

}  // namespace
