// Tests of the file editor without a screen: loading, saving (with backups, through
// links, after failures), Save As, the questions of Valid, printing and the name Ctrl-Enter
// offers. Questions are answered by a scripted hook; the cases that depend on file
// permissions run as an ordinary user in a child process.
#include "editor/file_text_editor.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "editor/editor_commands.h"
#include "editor/editor_flags.h"
#include "editor/editor_globals.h"
#include "editor/testing/editor_globals_guard.h"
#include "editor/testing/hook_script.h"
#include "framework/system/directory.h"
#include "framework/testing/environment_variable.h"
#include "framework/testing/ordinary_user.h"
#include "framework/testing/temp_directory.h"
#include "platform/file_lock.h"
#include "platform/testing/other_program.h"

namespace {

namespace fs = std::filesystem;
using namespace hooktest;

// The names in dir, without the marks of the files an editor has open (".NAME.klxlock").
std::vector<std::string> NamesWithoutMarks(const TTempDirectory& dir)
{
    std::vector<std::string> names = dir.Names();
    std::erase_if(names, [](const std::string& name) { return name.ends_with(".klxlock"); });
    return names;
}

class FileEditorTest : public ::testing::Test {
protected:
    TEditorGlobalsGuard globals;

    void SetUp() override { EditorFlags = 0x0104; }

    std::unique_ptr<TFileTextEditor> Open(const std::string& name)
    {
        return std::make_unique<TFileTextEditor>(TRect(0, 0, 60, 20), nullptr, nullptr, nullptr, name);
    }
    // Inserts text at offset at, so that the gap ends up inside the text.
    static void InsertAt(TFileTextEditor& e, uint32_t at, const std::string& text)
    {
        e.SelectRange(at, at, false);
        ASSERT_TRUE(e.InsertChars(text, false));
    }
    static std::string Text(const TFileTextEditor& e)
    {
        std::string s;
        for (uint32_t i = 0; i < e.TextLength; ++i) s += static_cast<char>(e.CharAt(i));
        return s;
    }

    static void SetTime(const std::string& path, time_t seconds)
    {
        const timespec times[2] = {{seconds, 0}, {seconds, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
    }
    // An emergency save as the program leaves one: readable by its owner alone.
    static void WriteCopy(const std::string& path, std::string_view text, time_t seconds)
    {
        ASSERT_TRUE(WriteWholeFile(path, text));
        ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
        SetTime(path, seconds);
    }

    TTempDirectory Dir;
    TScriptedHook Hook;
};

// ---- loading

TEST_F(FileEditorTest, AMissingFileIsCreatedEmptyAtOnceUnderItsFullPath)
{
    TSavedCurrentDirectory saved;
    ASSERT_EQ(SetCurDir(Dir.Path().string()), 0);
    auto e = Open("neu.txt");
    saved.Restore();
    EXPECT_TRUE(e->Valid(cmValid));
    EXPECT_EQ(e->FileName, Dir / "neu.txt");
    EXPECT_EQ(e->TextLength, 0u);
    EXPECT_FALSE(e->Modified);
    EXPECT_TRUE(Hook.Script.Calls.empty());
    // On disk before anything is saved; leaving unchanged keeps it.
    EXPECT_EQ(NamesWithoutMarks(Dir), std::vector<std::string>{"neu.txt"});
    EXPECT_EQ(ReadWholeFile(Dir / "neu.txt"), "");
    EXPECT_TRUE(e->Valid(cmClose));
}

TEST_F(FileEditorTest, EveryByteOfTheFileBecomesTextAndIsWrittenBackUnchanged)
{
    // A code page 850 file with CR LF line ends (a bare LF would make it a mixed file).
    std::string bytes = "Zeile 1\r\nZeile 2\rnackt LF\tTab \x84\x94\x81\xE1";
    bytes += std::string("\0\x1A\xFF", 3);
    bytes += "\r\n";
    ASSERT_TRUE(WriteWholeFile(Dir / "a.txt", bytes));
    auto e = Open(Dir / "a.txt");
    ASSERT_TRUE(e->BufferValid);
    EXPECT_EQ(Text(*e), bytes);
    EXPECT_EQ(e->Extent.Y, 4);  // three CRs
    EXPECT_FALSE(e->Modified);
    ASSERT_TRUE(e->SaveFile());
    EXPECT_EQ(ReadWholeFile(Dir / "a.txt"), bytes);
}

// A file that tells no size (as files of /proc do) is read to its end all the same.
TEST_F(FileEditorTest, AFileThatTellsNoSizeIsReadToItsEnd)
{
    struct stat st {};
    ASSERT_EQ(::stat("/proc/self/status", &st), 0);
    ASSERT_EQ(st.st_size, 0);
    auto e = Open("/proc/self/status");
    ASSERT_TRUE(e->BufferValid);
    EXPECT_EQ(Text(*e).rfind("Name:", 0), 0u) << Text(*e).substr(0, 40);
    EXPECT_GT(e->Extent.Y, 10);
    EXPECT_TRUE(Hook.Script.Calls.empty());
}

// A file far beyond the old limits loads whole, with its lines counted, and saves back
// byte for byte with a change in it.
TEST_F(FileEditorTest, ALargeFileLoadsEditsAndSavesWhole)
{
    std::string bytes;
    for (int i = 0; bytes.size() < 9000000; ++i) bytes += "Zeile " + std::to_string(i) + " mit etwas Text darin\r\n";
    const std::string name = Dir / "gross.txt";
    ASSERT_TRUE(WriteWholeFile(name, bytes));
    auto e = Open(name);
    ASSERT_TRUE(e->Valid(cmValid));
    EXPECT_TRUE(Hook.Script.Calls.empty());
    EXPECT_EQ(e->TextLength, bytes.size());
    EXPECT_EQ(e->Extent.Y, static_cast<int>(std::count(bytes.begin(), bytes.end(), '\r')) + 1);
    // The array holds the file with at most an eighth to spare.
    EXPECT_LE(e->Capacity, bytes.size() + bytes.size() / 8 + BufferStep);
    e->SelectRange(e->TextLength, e->TextLength, false);
    ASSERT_TRUE(e->InsertChars("Ende", false));
    ASSERT_TRUE(e->SaveFile());
    EXPECT_EQ(ReadWholeFile(name), bytes + "Ende");
}

// A file is decoded in place in the array it was read into while its line ends grow by no
// more than the array has to spare; a file of many short lines is read again into a larger
// array. Either way the text is the file's, the array no larger than an eighth over the
// text, and the save gives the same bytes.
TEST_F(FileEditorTest, LongAndShortLinesLoadAsTheirTextAndSaveTheSameBytes)
{
    auto repeat = [](std::string_view line, size_t bytes) {
        std::string s;
        while (s.size() < bytes) s += line;
        return s;
    };
    struct Case {
        const char* Name;
        std::string Bytes;
        TTextForm Form;
    };
    const Case cases[] = {
        {"UTF-8 LF, long lines", repeat("Gr\xC3\xBC\xC3\x9F" "e aus dem gro\xC3\x9F" "en Text, Zeile um Zeile\n", 300000),
         {TCharset::Utf8, false, TLineEnd::Lf, false}},
        {"UTF-8 BOM CR LF", "\xEF\xBB\xBF" + repeat("\xC3\xA4 und noch mehr Text in dieser Zeile\r\n", 100000),
         {TCharset::Utf8, true, TLineEnd::CrLf, false}},
        {"ASCII LF, empty lines", repeat("\n", 50000), {TCharset::Cp850, false, TLineEnd::Lf, true}},
        {"CP850 CR, short lines", repeat("\x84\r\r", 60000), {TCharset::Cp850, false, TLineEnd::Cr, false}},
        {"UTF-8 LF, short lines", repeat("\xC3\xA4\n", 60000), {TCharset::Utf8, false, TLineEnd::Lf, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string name = Dir / "a.txt";
        ASSERT_TRUE(WriteWholeFile(name, c.Bytes));
        auto e = Open(name);
        ASSERT_TRUE(e->Valid(cmValid));
        EXPECT_TRUE(Hook.Script.Calls.empty());
        EXPECT_EQ(e->Form, c.Form);
        const std::string text = Text(*e);
        EXPECT_EQ(text, DecodeText(c.Bytes, c.Form.Charset, c.Form));
        EXPECT_EQ(e->Extent.Y, static_cast<int>(std::count(text.begin(), text.end(), '\r')) + 1);
        EXPECT_LE(e->Capacity, std::max<size_t>(text.size(), c.Bytes.size()) * 9 / 8 + BufferStep);
        e->Modified = true;
        ASSERT_TRUE(e->SaveFile());
        EXPECT_EQ(ReadWholeFile(name), c.Bytes);
    }
}

// The editor's memory gives out at a set size, as a machine's would.
class TTightFileEditor : public TFileTextEditor {
public:
    explicit TTightFileEditor(uint32_t limit)
        : TFileTextEditor(TRect(0, 0, 60, 20), nullptr, nullptr, nullptr, ""), limit_(limit)
    {
    }

protected:
    uint8_t* NewArray(uint32_t size) override { return size > limit_ ? nullptr : TFileTextEditor::NewArray(size); }
    uint8_t* ResizeArray(uint8_t* array, uint32_t size) override
    {
        return size > limit_ ? nullptr : TFileTextEditor::ResizeArray(array, size);
    }

private:
    uint32_t limit_;
};

// A file the memory cannot take says so, opens nothing and leaves the file and the other
// open texts alone; a file beyond what a text can hold is refused before any memory is
// asked for.
TEST_F(FileEditorTest, AFileTheMemoryCannotTakeIsRefusedWithTheMemoryMessage)
{
    const std::string name = Dir / "gross.txt";
    const std::string bytes(300000, 'x');
    ASSERT_TRUE(WriteWholeFile(name, bytes));
    auto other = Open(Dir / "anderer.txt");
    ASSERT_TRUE(other->InsertChars("offener Text", false));

    TTightFileEditor tight(200000);
    tight.FileName = name;
    EXPECT_FALSE(tight.LoadFile());
    EXPECT_EQ(Hook.Script.Kinds(), std::vector<int>{dkOutOfMemory});
    EXPECT_EQ(tight.TextLength, 0u);
    EXPECT_LE(tight.Capacity, BufferStep);
    EXPECT_NE(tight.Buffer, nullptr);
    EXPECT_EQ(Text(*other), "offener Text");
    EXPECT_EQ(ReadWholeFile(name), bytes);

    // Once there is memory enough, the same editor loads it.
    TTightFileEditor roomy(400000);
    roomy.FileName = name;
    EXPECT_TRUE(roomy.LoadFile());
    EXPECT_EQ(roomy.TextLength, bytes.size());

    Hook.Script.Calls.clear();
    ASSERT_EQ(::truncate(name.c_str(), off_t{MaxTextLength} + 1), 0);  // the rest as a hole
    auto e = Open(name);
    EXPECT_FALSE(e->Valid(cmValid));
    EXPECT_EQ(Hook.Script.Kinds(), std::vector<int>{dkOutOfMemory});
    EXPECT_EQ(e->TextLength, 0u);
    struct stat st {};
    ASSERT_EQ(::stat(name.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, off_t{MaxTextLength} + 1);
}

TEST_F(FileEditorTest, WhatIsNoReadableFileGivesMessage021AndAnInvalidEditor)
{
    ASSERT_EQ(::mkdir((Dir / "ordner").c_str(), 0755), 0);
    ASSERT_EQ(::mkfifo((Dir / "fifo").c_str(), 0644), 0);
    for (const std::string name : {"ordner", "fifo", "fehlt/datei.txt"}) {
        SCOPED_TRACE(name);
        Hook.Script.Calls.clear();
        auto e = Open(Dir / name);  // a FIFO without a writer must not make it wait
        EXPECT_FALSE(e->Valid(cmValid));
        EXPECT_EQ(e->TextLength, 0u);
        EXPECT_EQ(Hook.Script.Calls, (std::vector<THookCall>{{dkReadError, Dir / name}}));
    }
    EXPECT_FALSE(fs::exists(Dir / "fehlt"));
}

TEST_F(FileEditorTest, AFileTheUserMayNotReadGivesMessage021AndIsLeftAlone)
{
    ::testing::FLAGS_gtest_death_test_style = "fast";
    const std::string name = Dir / "geheim.txt";
    ASSERT_TRUE(WriteWholeFile(name, "geheim"));
    // Writable but not readable: it must not be emptied the way a missing file is created.
    ASSERT_EQ(::chmod(name.c_str(), 0222), 0);
    EXPECT_EXIT(
        {
            BecomeOrdinaryUser();
            auto e = Open(name);
            ChildResult(!e->Valid(cmValid) && Hook.Script.Calls == std::vector<THookCall>{{dkReadError, name}},
                        "expected an invalid editor and message 021");
        },
        ::testing::ExitedWithCode(0), "");
    ASSERT_EQ(::chmod(name.c_str(), 0644), 0);
    EXPECT_EQ(ReadWholeFile(name), "geheim");
}

// ---- the form of a file

// Each form loads as code page 850 lines with CR LF and saves unchanged, and a typed
// character changes only its own bytes.
TEST_F(FileEditorTest, EachFormLoadsAsLinesAndATypedCharacterChangesOnlyItsBytes)
{
    struct Case {
        const char* Name;
        std::string Bytes;
        TTextForm Form;
        std::string Expected;  // after a typed ß at the end of the first line
    };
    const Case cases[] = {
        {"UTF-8 LF", "Gr\xC3\xBC\xC3\x9F" "e\nzwei\n", {TCharset::Utf8, false, TLineEnd::Lf, false},
         "Gr\xC3\xBC\xC3\x9F" "e\xC3\x9F\nzwei\n"},
        {"UTF-8 BOM CR LF", "\xEF\xBB\xBF\xC3\xA4\r\nzwei\r\n", {TCharset::Utf8, true, TLineEnd::CrLf, false},
         "\xEF\xBB\xBF\xC3\xA4\xC3\x9F\r\nzwei\r\n"},
        {"CP850 CR LF", "Gr\x81\xE1" "e\r\nzwei\r\n", {TCharset::Cp850, false, TLineEnd::CrLf, false},
         "Gr\x81\xE1" "e\xE1\r\nzwei\r\n"},
        {"CP850 CR", "\x84\r\x94\r", {TCharset::Cp850, false, TLineEnd::Cr, false}, "\x84\xE1\r\x94\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(WriteWholeFile(Dir / "a.txt", c.Bytes));
        auto e = Open(Dir / "a.txt");
        ASSERT_TRUE(e->BufferValid);
        EXPECT_EQ(e->Form, c.Form);
        EXPECT_FALSE(e->ReadOnly);
        EXPECT_EQ(e->Extent.Y, 3);
        ASSERT_TRUE(e->SaveFile());
        EXPECT_EQ(ReadWholeFile(Dir / "a.txt"), c.Bytes);
        const std::string text = Text(*e);
        InsertAt(*e, static_cast<uint32_t>(text.find('\r')), "\xE1");
        ASSERT_TRUE(e->SaveFile());
        EXPECT_EQ(ReadWholeFile(Dir / "a.txt"), c.Expected);
        EXPECT_TRUE(Hook.Script.Calls.empty());
    }
}

TEST_F(FileEditorTest, AsciiFileTakesTheNewTextsCharacterSetWithItsFirstUmlaut)
{
    ASSERT_TRUE(WriteWholeFile(Dir / "a.txt", "eins\r\n"));
    auto e = Open(Dir / "a.txt");
    EXPECT_TRUE(e->Form.CharsetOpen);
    InsertAt(*e, 4, "\x84");
    NewTextForm = {TCharset::Utf8, false, TLineEnd::Lf, false};
    ASSERT_TRUE(e->SaveFile());
    // The line ends stay the file's; the character set is the new texts'.
    EXPECT_EQ(ReadWholeFile(Dir / "a.txt"), "eins\xC3\xA4\r\n");
    EXPECT_EQ(e->Form, (TTextForm{TCharset::Utf8, false, TLineEnd::CrLf, false}));
}

TEST_F(FileEditorTest, MixedLineEndsAreToldOnceAndSavedInOneForm)
{
    ASSERT_TRUE(WriteWholeFile(Dir / "m.txt", "a\r\nb\nc\nd\n"));
    auto e = Open(Dir / "m.txt");
    ASSERT_TRUE(e->BufferValid);
    EXPECT_EQ(Hook.Script.Calls, (std::vector<THookCall>{{dkMixedLineEnds, (Dir / "m.txt") + " | 1 CR LF, 3 LF | LF"}}));
    EXPECT_EQ(Text(*e), "a\r\nb\r\nc\r\nd\r\n");
    EXPECT_FALSE(e->Modified);
    ASSERT_TRUE(e->SaveFile());
    EXPECT_EQ(ReadWholeFile(Dir / "m.txt"), "a\nb\nc\nd\n");
    EXPECT_EQ(Hook.Script.Calls.size(), 1u);
}

// A file with characters code page 850 cannot hold is only read: changes and saving over
// it are refused, Save As asks before it writes the replacement glyphs.
TEST_F(FileEditorTest, ForeignCharactersOpenTheFileOnlyForReading)
{
    const std::string bytes = "eins\nzwei\n\xE6\x97\xA5\xE6\x9C\xAC\n";
    ASSERT_TRUE(WriteWholeFile(Dir / "j.txt", bytes));
    auto e = Open(Dir / "j.txt");
    ASSERT_TRUE(e->BufferValid);
    EXPECT_TRUE(e->ReadOnly);
    EXPECT_EQ(Hook.Script.Calls, (std::vector<THookCall>{{dkForeignCharacters, (Dir / "j.txt") + " | U+65E5 | 3"}}));
    EXPECT_EQ(Text(*e), "eins\r\nzwei\r\n\xFE\xFE\r\n");
    Hook.Script.Calls.clear();

    // A typed key, a paste: refused, told once per event.
    TEvent key;
    key.What = evKeyDown;
    key.KeyCode = 'x';
    e->HandleEvent(key);
    EXPECT_FALSE(e->InsertChars("abc", false));
    EXPECT_EQ(Text(*e), "eins\r\nzwei\r\n\xFE\xFE\r\n");
    EXPECT_FALSE(e->Modified);
    EXPECT_EQ(Hook.Script.Kinds(), (std::vector<int>{dkReadOnlyRefused}));
    Hook.Script.Calls.clear();

    // Never saved over, not even through Save As onto its own name.
    EXPECT_FALSE(e->SaveFile());
    Hook.Script.Answers = {cmOK};
    Hook.Script.Names = {Dir / "j.txt"};
    EXPECT_FALSE(e->SaveAs());
    EXPECT_EQ(ReadWholeFile(Dir / "j.txt"), bytes);
    EXPECT_EQ(Hook.Script.Kinds(), (std::vector<int>{dkReadOnlyRefused, dkSaveAs, dkReadOnlyRefused}));
    Hook.Script.Calls.clear();

    // Save As into a new file asks; only Ja writes.
    Hook.Script.Answers = {cmOK, cmNo};
    Hook.Script.Names = {Dir / "kopie.txt"};
    EXPECT_FALSE(e->SaveAs());
    EXPECT_FALSE(fs::exists(Dir / "kopie.txt"));
    Hook.Script.Answers = {cmOK, cmYes};
    Hook.Script.Names = {Dir / "kopie.txt"};
    EXPECT_TRUE(e->SaveAs());
    EXPECT_EQ(Hook.Script.Kinds(), (std::vector<int>{dkSaveAs, dkSaveReplaced, dkSaveAs, dkSaveReplaced}));
    EXPECT_EQ(ReadWholeFile(Dir / "kopie.txt"), "eins\nzwei\n\xE2\x96\xA0\xE2\x96\xA0\n");
    EXPECT_EQ(ReadWholeFile(Dir / "j.txt"), bytes);
    EXPECT_FALSE(e->ReadOnly);
}

TEST_F(FileEditorTest, DateiformatChangesTheFormForTheNextSave)
{
    ASSERT_TRUE(WriteWholeFile(Dir / "a.txt", "\xC3\xA4\n"));
    auto e = Open(Dir / "a.txt");
    // Abbruch changes nothing.
    e->ChooseForm();
    EXPECT_EQ(Hook.Script.Calls, (std::vector<THookCall>{{dkFileForm, (Dir / "a.txt") + " | UTF-8, LF"}}));
    EXPECT_FALSE(e->Modified);
    Hook.Script.Answers = {cmOK};
    Hook.Script.Forms = {{2, 1}};  // CP850, CR LF
    e->ChooseForm();
    EXPECT_TRUE(e->Modified);
    ASSERT_TRUE(e->SaveFile());
    EXPECT_EQ(ReadWholeFile(Dir / "a.txt"), "\x84\r\n");
    Hook.Script.Answers = {cmOK};
    Hook.Script.Forms = {{1, 2}};  // UTF-8 with BOM, CR
    e->ChooseForm();
    ASSERT_TRUE(e->SaveFile());
    EXPECT_EQ(ReadWholeFile(Dir / "a.txt"), "\xEF\xBB\xBF\xC3\xA4\r");
}

// An old Latin-9 file reads as code page 850 bytes; loaded again as ISO 8859-15 it shows
// its umlauts and euro signs and is saved in the form chosen.
TEST_F(FileEditorTest, DateiformatLoadsALatin9FileAgain)
{
    const std::string latin9 = "Gr\xFC\xDF" "e\n5 \xA4\n";
    ASSERT_TRUE(WriteWholeFile(Dir / "alt.txt", latin9));
    auto e = Open(Dir / "alt.txt");
    EXPECT_EQ(e->Form.Charset, TCharset::Cp850);
    Hook.Script.Answers = {cmYes};
    Hook.Script.Forms = {{0, 0}};  // UTF-8, LF
    e->ChooseForm();
    EXPECT_EQ(Text(*e), "Gr\x81\xE1" "e\r\n5 \xD5\r\n");
    EXPECT_TRUE(e->Modified);
    EXPECT_FALSE(e->ReadOnly);
    EXPECT_EQ(ReadWholeFile(Dir / "alt.txt"), latin9);  // nothing written yet
    ASSERT_TRUE(e->SaveFile());
    EXPECT_EQ(ReadWholeFile(Dir / "alt.txt"), "Gr\xC3\xBC\xC3\x9F" "e\n5 \xE2\x82\xAC\n");
}

// ---- saving

TEST_F(FileEditorTest, SavingWritesBothSidesOfTheGapAndClearsModified)
{
    ASSERT_TRUE(WriteWholeFile(Dir / "a.txt", "Anfang Ende"));
    EditorFlags &= ~efBackupFiles;
    auto e = Open(Dir / "a.txt");
    InsertAt(*e, 7, "Mitte ");
    ASSERT_NE(e->CursorOfs, e->TextLength);  // the gap lies inside the text
    EXPECT_TRUE(e->Modified);
    EXPECT_TRUE(e->Save());
    EXPECT_FALSE(e->Modified);
    EXPECT_EQ(ReadWholeFile(Dir / "a.txt"), "Anfang Mitte Ende");
    EXPECT_EQ(NamesWithoutMarks(Dir), std::vector<std::string>{"a.txt"});  // no backup, no temporary file
    EXPECT_TRUE(Hook.Script.Calls.empty());
}

TEST_F(FileEditorTest, EachSaveKeepsThePreviousVersionAsBak)
{
    ASSERT_TRUE(WriteWholeFile(Dir / "TEXT.TXT", "Version 1"));
    auto e = Open(Dir / "TEXT.TXT");
    InsertAt(*e, e->TextLength, "+2");
    ASSERT_TRUE(e->SaveFile());
    EXPECT_EQ(ReadWholeFile(Dir / "TEXT.BAK"), "Version 1");
    EXPECT_EQ(ReadWholeFile(Dir / "TEXT.TXT"), "Version 1+2");
    InsertAt(*e, e->TextLength, "+3");
    ASSERT_TRUE(e->SaveFile());
    EXPECT_EQ(ReadWholeFile(Dir / "TEXT.BAK"), "Version 1+2");
    EXPECT_EQ(ReadWholeFile(Dir / "TEXT.TXT"), "Version 1+2+3");
    EXPECT_EQ(NamesWithoutMarks(Dir), (std::vector<std::string>{"TEXT.BAK", "TEXT.TXT"}));
    EXPECT_TRUE(Hook.Script.Calls.empty());  // no message although no TEXT.BAK existed at first
}

TEST_F(FileEditorTest, BackupsOfAFileWithoutExtensionAndOfABakFile)
{
    ASSERT_TRUE(WriteWholeFile(Dir / "TEXT", "alt"));
    auto e = Open(Dir / "TEXT");
    InsertAt(*e, 0, "neu ");
    ASSERT_TRUE(e->SaveFile());
    EXPECT_EQ(ReadWholeFile(Dir / "TEXT.BAK"), "alt");

    // X.BAK is its own backup name: it gets no backup and is replaced as any file.
    ASSERT_TRUE(WriteWholeFile(Dir / "X.BAK", "alt"));
    auto x = Open(Dir / "X.BAK");
    InsertAt(*x, 0, "neu ");
    ASSERT_TRUE(x->SaveFile());
    EXPECT_EQ(ReadWholeFile(Dir / "X.BAK"), "neu alt");
    EXPECT_EQ(NamesWithoutMarks(Dir), (std::vector<std::string>{"TEXT", "TEXT.BAK", "X.BAK"}));
    EXPECT_TRUE(Hook.Script.Calls.empty());
}

TEST_F(FileEditorTest, WithoutBackupsAnOldBakStaysAsItIs)
{
    EditorFlags &= ~efBackupFiles;
    ASSERT_TRUE(WriteWholeFile(Dir / "a.txt", "alt"));
    ASSERT_TRUE(WriteWholeFile(Dir / "a.BAK", "uralt"));
    auto e = Open(Dir / "a.txt");
    InsertAt(*e, 0, "neu ");
    ASSERT_TRUE(e->SaveFile());
    EXPECT_EQ(ReadWholeFile(Dir / "a.BAK"), "uralt");
    EXPECT_EQ(ReadWholeFile(Dir / "a.txt"), "neu alt");
}

TEST_F(FileEditorTest, BackupFailuresAreToldButDoNotStopTheSave)
{
    // A directory in the backup's place can be neither deleted nor replaced.
    ASSERT_TRUE(WriteWholeFile(Dir / "a.txt", "alt"));
    ASSERT_EQ(::mkdir((Dir / "a.BAK").c_str(), 0755), 0);
    ASSERT_TRUE(WriteWholeFile(Dir / "a.BAK/inhalt", "x"));
    auto e = Open(Dir / "a.txt");
    InsertAt(*e, 0, "neu ");
    EXPECT_TRUE(e->SaveFile());
    EXPECT_EQ(Hook.Script.Kinds(), (std::vector<int>{dkBackupDeleteFailed, dkBackupFailed}));
    EXPECT_EQ(ReadWholeFile(Dir / "a.txt"), "neu alt");
    EXPECT_FALSE(e->Modified);
    EXPECT_EQ(NamesWithoutMarks(Dir), (std::vector<std::string>{"a.BAK", "a.txt"}));
}

TEST_F(FileEditorTest, SavingIntoAMissingDirectoryGives023AndKeepsTheTextModified)
{
    auto e = Open("");
    InsertAt(*e, 0, "Text");
    e->FileName = Dir / "fehlt/a.txt";
    EXPECT_FALSE(e->SaveFile());
    EXPECT_TRUE(e->Modified);
    EXPECT_EQ(Hook.Script.Calls, (std::vector<THookCall>{{dkCreateError, Dir / "fehlt/a.txt"}}));
}

// Cases where the user may not write: run as an ordinary user. Each must end in message
// 023 with the text still modified and the directory exactly as it was.
TEST_F(FileEditorTest, WhereTheUserMayNotWriteTheSaveGives023AndChangesNothing)
{
    ::testing::FLAGS_gtest_death_test_style = "fast";
    struct Case {
        const char* What;
        mode_t DirMode;
        bool FileExists;
        mode_t FileMode;
    };
    const Case cases[] = {
        {"new file in a write-protected directory", 0555, false, 0},
        {"write-protected file in a writable directory", 0777, true, 0444},
        {"write-protected file in a write-protected directory", 0555, true, 0444},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TTempDirectory dir;
        const std::string name = dir / "a.txt";
        if (c.FileExists) {
            ASSERT_TRUE(WriteWholeFile(name, "alt"));
            ASSERT_EQ(::chmod(name.c_str(), c.FileMode), 0);
        }
        ASSERT_EQ(::chmod(dir.Path().c_str(), c.DirMode), 0);
        const std::vector<std::string> before = NamesWithoutMarks(dir);
        EXPECT_EXIT(
            {
                BecomeOrdinaryUser();
                auto e = Open("");
                InsertAt(*e, 0, "neu");
                e->FileName = name;
                const bool saved = e->SaveFile();
                ChildResult(!saved && e->Modified && Hook.Script.Calls == std::vector<THookCall>{{dkCreateError, name}},
                            "expected message 023 and a modified text");
            },
            ::testing::ExitedWithCode(0), "");
        EXPECT_EQ(NamesWithoutMarks(dir), before);
        if (c.FileExists) {
            EXPECT_EQ(ReadWholeFile(name), "alt");
            EXPECT_EQ(FileMode(name), c.FileMode);
        }
    }
}

TEST_F(FileEditorTest, AWritableFileInAWriteProtectedDirectoryIsWrittenInPlace)
{
    ::testing::FLAGS_gtest_death_test_style = "fast";
    const std::string name = Dir / "a.txt";
    ASSERT_TRUE(WriteWholeFile(name, "alter Text, l\x84nger als der neue"));
    ASSERT_EQ(::chmod(name.c_str(), 0666), 0);
    ASSERT_EQ(::chmod(Dir.Path().c_str(), 0555), 0);
    EXPECT_EXIT(
        {
            BecomeOrdinaryUser();
            auto e = Open(name);
            e->SelectRange(0, e->TextLength, false);
            e->InsertChars("neu", false);
            // No backup can be made there; that is told, and the save goes on.
            ChildResult(e->SaveFile() && !e->Modified && Hook.Script.Kinds() == std::vector<int>{dkBackupFailed},
                        "expected a save with message 24 only");
        },
        ::testing::ExitedWithCode(0), "");
    ASSERT_EQ(::chmod(Dir.Path().c_str(), 0755), 0);
    EXPECT_EQ(ReadWholeFile(name), "neu");
    EXPECT_EQ(NamesWithoutMarks(Dir), std::vector<std::string>{"a.txt"});
}

// The file system runs full in the middle of the write (a file size limit stands in for a
// full disk): the previous file must stay byte for byte, with or without backups, and no
// partial file may be left behind.
TEST_F(FileEditorTest, AWriteFailingMidwayLeavesThePreviousFileAsItWas)
{
    ::testing::FLAGS_gtest_death_test_style = "fast";
    std::string old;
    for (int i = 0; i < 300; ++i) old += "alte Zeile " + std::to_string(i) + "\r\n";
    for (bool backups : {false, true}) {
        SCOPED_TRACE(backups ? "with backups" : "without backups");
        TTempDirectory dir;
        const std::string name = dir / "a.txt";
        ASSERT_TRUE(WriteWholeFile(name, old));
        ASSERT_EQ(::chmod(name.c_str(), 0640), 0);
        EXPECT_EXIT(
            {
                EditorFlags = backups ? 0x0104 : 0x0004;
                auto e = Open(name);
                InsertAt(*e, 0, std::string(20000, 'n'));
                ::signal(SIGXFSZ, SIG_IGN);
                rlimit limit;
                limit.rlim_cur = limit.rlim_max = 8192;
                ::setrlimit(RLIMIT_FSIZE, &limit);
                const bool saved = e->SaveFile();
                ChildResult(!saved && e->Modified && Hook.Script.Calls == std::vector<THookCall>{{dkWriteError, name}},
                            "expected message 022 and a modified text");
            },
            ::testing::ExitedWithCode(0), "");
        EXPECT_EQ(ReadWholeFile(name), old);
        EXPECT_EQ(FileMode(name), 0640u);
        EXPECT_EQ(NamesWithoutMarks(dir), std::vector<std::string>{"a.txt"});
    }
}

TEST_F(FileEditorTest, SavingThroughALinkToAFullDeviceGives022AndLeavesTheDevice)
{
    ::testing::FLAGS_gtest_death_test_style = "fast";
    const std::string link = Dir / "voll.txt";
    ASSERT_EQ(::symlink("/dev/full", link.c_str()), 0);
    // As an ordinary user, so that nothing can ever replace the device node.
    EXPECT_EXIT(
        {
            BecomeOrdinaryUser();
            auto e = Open("");
            InsertAt(*e, 0, "Text");
            e->FileName = link;
            const bool saved = e->SaveFile();
            ChildResult(!saved && e->Modified && Hook.Script.Calls == std::vector<THookCall>{{dkWriteError, link}},
                        "expected message 022");
        },
        ::testing::ExitedWithCode(0), "");
    struct stat st {};
    ASSERT_EQ(::stat("/dev/full", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_TRUE(fs::is_symlink(link));
}

TEST_F(FileEditorTest, SavingThroughASymbolicLinkWritesItsTargetAndKeepsTheLink)
{
    ASSERT_EQ(::mkdir((Dir / "echt").c_str(), 0755), 0);
    ASSERT_TRUE(WriteWholeFile(Dir / "echt/ziel.txt", "alt"));
    ASSERT_EQ(::symlink("echt/ziel.txt", (Dir / "link.txt").c_str()), 0);
    auto e = Open(Dir / "link.txt");
    EXPECT_EQ(e->FileName, Dir / "link.txt");
    InsertAt(*e, 0, "neu ");
    ASSERT_TRUE(e->SaveFile());
    ASSERT_TRUE(fs::is_symlink(Dir / "link.txt"));
    EXPECT_EQ(fs::read_symlink(Dir / "link.txt"), "echt/ziel.txt");
    EXPECT_EQ(ReadWholeFile(Dir / "echt/ziel.txt"), "neu alt");
    // The backup is the target's previous version, beside the target.
    EXPECT_EQ(ReadWholeFile(Dir / "echt/ziel.BAK"), "alt");
    EXPECT_EQ(NamesWithoutMarks(Dir), (std::vector<std::string>{"echt", "link.txt"}));
}

TEST_F(FileEditorTest, AFileWithSeveralHardLinksKeepsThem)
{
    ASSERT_TRUE(WriteWholeFile(Dir / "a.txt", "alter, l\x84ngerer Text"));
    ASSERT_EQ(::link((Dir / "a.txt").c_str(), (Dir / "b.txt").c_str()), 0);
    struct stat before {};
    ASSERT_EQ(::stat((Dir / "a.txt").c_str(), &before), 0);
    auto e = Open(Dir / "a.txt");
    e->SelectRange(0, e->TextLength, false);
    ASSERT_TRUE(e->InsertChars("neu", false));
    ASSERT_TRUE(e->SaveFile());
    struct stat after {};
    ASSERT_EQ(::stat((Dir / "a.txt").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_nlink, 2u);
    EXPECT_EQ(ReadWholeFile(Dir / "b.txt"), "neu");
    EXPECT_EQ(ReadWholeFile(Dir / "a.BAK"), "alter, l\x84ngerer Text");  // a copy, not a link
    EXPECT_EQ(NamesWithoutMarks(Dir), (std::vector<std::string>{"a.BAK", "a.txt", "b.txt"}));
}

TEST_F(FileEditorTest, PermissionBitsOfTheOldFileAreKept)
{
    EditorFlags &= ~efBackupFiles;
    for (mode_t mode : {0600, 0640, 0755, 0444}) {
        SCOPED_TRACE(mode);
        const std::string name = Dir / "a.txt";
        ASSERT_TRUE(WriteWholeFile(name, "alt"));
        ASSERT_EQ(::chmod(name.c_str(), mode), 0);
        auto e = Open(name);
        InsertAt(*e, 0, "neu ");
        ASSERT_TRUE(e->SaveFile());  // root may write the 0444 file
        EXPECT_EQ(FileMode(name), mode);
        ::unlink(name.c_str());
    }
    // A new file gets what the umask leaves of 0666.
    const mode_t mask = ::umask(022);
    auto e = Open("");
    e->FileName = Dir / "neu.txt";
    EXPECT_TRUE(e->SaveFile());
    ::umask(mask);
    EXPECT_EQ(FileMode(Dir / "neu.txt"), 0644u);
}

// ---- Save As

// ---- emergency saves

// A newer NAME.SAV is offered when the file is opened: Yes loads it in the file's place,
// marked modified, and deletes it once saved; No keeps the file's text and the .SAV.
TEST_F(FileEditorTest, ANewerEmergencySaveIsOfferedAndDeletedOnceSaved)
{
    for (bool take : {false, true}) {
        SCOPED_TRACE(take ? "Ja" : "Nein");
        const std::string name = Dir / "text.txt";
        ASSERT_TRUE(WriteWholeFile(name, "alt\r\n"));
        WriteCopy(Dir / "text.txt.SAV", "MARKE alt\r\n", 1700000060);
        SetTime(name, 1700000000);
        Hook.Script.Calls.clear();
        Hook.Script.Answers = {static_cast<uint16_t>(take ? cmYes : cmNo)};
        std::unique_ptr<TFileTextEditor> e;
        {
            TEnvironmentVariable utc("TZ", "UTC");  // the time offered is local time
            e = Open(name);
        }
        ASSERT_TRUE(e->BufferValid);
        EXPECT_EQ(Hook.Script.Calls, (std::vector<THookCall>{{dkEmergencySave, name + " | 14.11.2023 22:14"}}));
        EXPECT_EQ(Text(*e), take ? "MARKE alt\r\n" : "alt\r\n");
        EXPECT_EQ(e->Modified, take);
        EXPECT_EQ(e->FileName, name);
        EXPECT_EQ(ReadWholeFile(name), "alt\r\n") << "loading changes no file";
        ASSERT_TRUE(e->Save());
        EXPECT_EQ(ReadWholeFile(name), take ? "MARKE alt\r\n" : "alt\r\n");
        EXPECT_EQ(fs::exists(Dir / "text.txt.SAV"), !take);
        fs::remove(Dir / "text.txt.SAV");
    }
}

// The modified mark follows the history: undo or redo back to the text as last saved
// clears it, away from it sets it. Saving keeps the history and ends the edit open at
// the cursor; loading a text, or an emergency save, starts an empty one.
TEST_F(FileEditorTest, TheModifiedMarkFollowsTheHistoryAcrossSaving)
{
    const std::string name = Dir / "text.txt";
    ASSERT_TRUE(WriteWholeFile(name, "abc"));
    auto e = Open(name);
    EXPECT_FALSE(e->CanUndo());
    InsertAt(*e, 0, "1");
    InsertAt(*e, 4, "2");  // the move made "1" a step of its own
    ASSERT_TRUE(e->Save());
    EXPECT_EQ(ReadWholeFile(name), "1abc2");
    EXPECT_FALSE(e->Modified);
    EXPECT_TRUE(e->CanUndo());
    ASSERT_TRUE(e->InsertChars("3", false));  // at the place of "2", yet a step of its own
    EXPECT_TRUE(e->Modified);
    const struct {
        bool Undo;
        const char* Text;
        bool Modified;
    } steps[] = {
        {true, "1abc2", false}, {true, "1abc", true}, {true, "abc", true},  // the loaded text is not the saved one
        {false, "1abc", true},  {false, "1abc2", false}, {false, "1abc23", true},
        {true, "1abc2", false},
    };
    for (const auto& s : steps) {
        EXPECT_TRUE(s.Undo ? e->Undo() : e->Redo());
        EXPECT_EQ(Text(*e), s.Text);
        EXPECT_EQ(e->Modified, s.Modified) << s.Text;
    }
    // A new change after undo: the saved state can no longer be reached.
    InsertAt(*e, 0, "x");
    EXPECT_FALSE(e->CanRedo());
    EXPECT_TRUE(e->Undo());
    EXPECT_EQ(Text(*e), "1abc2");
    EXPECT_FALSE(e->Modified);

    // Loading the file again starts with an empty history.
    e = Open(name);
    EXPECT_FALSE(e->CanUndo());
    EXPECT_FALSE(e->CanRedo());
    EXPECT_FALSE(e->Modified);

    // So does an emergency save taken instead of the file, which stays modified.
    const std::string save = Dir / "text.txt.SAV";
    ASSERT_TRUE(WriteWholeFile(save, "gerettet"));
    ASSERT_EQ(::chmod(save.c_str(), 0600), 0);  // only a copy nobody else may read is offered
    const timespec fileTime[2] = {{1700000000, 0}, {1700000000, 0}};
    const timespec saveTime[2] = {{1700000060, 0}, {1700000060, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, name.c_str(), fileTime, 0), 0);
    ASSERT_EQ(::utimensat(AT_FDCWD, save.c_str(), saveTime, 0), 0);
    Hook.Script.Answers = {cmYes};
    e.reset();
    e = Open(name);
    ASSERT_EQ(Text(*e), "gerettet");
    EXPECT_FALSE(e->CanUndo());
    EXPECT_TRUE(e->Modified);
    InsertAt(*e, 0, "x");
    EXPECT_TRUE(e->Undo());
    EXPECT_EQ(Text(*e), "gerettet");
    EXPECT_TRUE(e->Modified);
}

TEST_F(FileEditorTest, AnOlderEmergencySaveIsNotOffered)
{
    const std::string name = Dir / "text.txt";
    WriteCopy(Dir / "text.txt.SAV", "alte Sicherung", 1700000000);
    ASSERT_TRUE(WriteWholeFile(name, "neuer Text"));
    auto e = Open(name);
    EXPECT_TRUE(Hook.Script.Calls.empty());
    EXPECT_EQ(Text(*e), "neuer Text");
}

// The copies of a file that another program of ours edits are its own, kept up to date:
// not offered.
TEST_F(FileEditorTest, NoCopyIsOfferedWhileAnotherProgramEditsTheFile)
{
    const std::string name = Dir / "text.txt";
    ASSERT_TRUE(WriteWholeFile(name, "alt"));
    SetTime(name, 1700000000);
    WriteCopy(Dir / "text.txt.SAV", "seine Kopie", 1700000060);
    TOtherProgram other;
    ASSERT_TRUE(other.Edit(name));
    auto e = Open(name);
    EXPECT_TRUE(Hook.Script.Calls.empty());
    EXPECT_EQ(Text(*e), "alt");
}

// Two windows on one file left two copies: each is offered with its time, the newest
// first; the one taken is the one deleted by the save, the other stays.
TEST_F(FileEditorTest, SeveralCopiesAreOfferedNewestFirstUntilOneIsTaken)
{
    const std::string name = Dir / "text.txt";
    ASSERT_TRUE(WriteWholeFile(name, "alt"));
    SetTime(name, 1700000000);
    WriteCopy(Dir / "text.txt.SAV", "erstes Fenster", 1700000060);
    WriteCopy(Dir / "text.txt.SAV1", "zweites Fenster", 1700000120);
    Hook.Script.Answers = {cmNo, cmYes};
    std::unique_ptr<TFileTextEditor> e;
    {
        TEnvironmentVariable utc("TZ", "UTC");
        e = Open(name);
    }
    EXPECT_EQ(Hook.Script.Calls, (std::vector<THookCall>{{dkEmergencySave, name + " | 14.11.2023 22:15"},
                                                         {dkEmergencySave, name + " | 14.11.2023 22:14"}}));
    EXPECT_EQ(Text(*e), "erstes Fenster");
    ASSERT_TRUE(e->Save());
    EXPECT_FALSE(fs::exists(Dir / "text.txt.SAV"));
    EXPECT_EQ(ReadWholeFile(Dir / "text.txt.SAV1"), "zweites Fenster");
}

// ---- a file changed on disk

// Another program changed the file (its size, or only its time) since it was loaded or
// last saved: only Ja writes over it; otherwise the text stays modified. The editor's own
// saves and a deleted file ask nothing.
TEST_F(FileEditorTest, SavingOverAFileChangedOnDiskAsksFirst)
{
    const std::string name = Dir / "text.txt";
    const struct {
        const char* Change;
        uint16_t Answer;
        bool Written;
    } cases[] = {{"size", cmNo, false}, {"size", cmCancel, false}, {"time", cmNo, false}, {"size", cmYes, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Change) + " " + std::to_string(c.Answer));
        ASSERT_TRUE(WriteWholeFile(name, "alt"));
        const timespec early[2] = {{1700000000, 0}, {1700000000, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, name.c_str(), early, 0), 0);
        auto e = Open(name);
        InsertAt(*e, 0, "mein ");
        if (std::string(c.Change) == "size") {
            ASSERT_TRUE(WriteWholeFile(name, "fremd"));
        }
        const timespec later[2] = {{1700000100, 0}, {1700000100, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, name.c_str(), later, 0), 0);
        Hook.Script.Calls.clear();
        Hook.Script.Answers = {c.Answer};
        EXPECT_EQ(e->SaveFile(), c.Written);
        EXPECT_EQ(Hook.Script.Calls, (std::vector<THookCall>{{dkChangedOnDisk, name}}));
        EXPECT_EQ(ReadWholeFile(name), c.Written ? "mein alt" : std::string(c.Change) == "size" ? "fremd" : "alt");
        EXPECT_EQ(e->Modified, !c.Written);
    }

    auto e = Open(name);
    InsertAt(*e, 0, "1");
    ASSERT_TRUE(e->SaveFile());
    InsertAt(*e, 0, "2");
    ASSERT_TRUE(e->SaveFile());
    std::filesystem::remove(name);
    InsertAt(*e, 0, "3");
    Hook.Script.Calls.clear();
    ASSERT_TRUE(e->SaveFile());
    EXPECT_TRUE(Hook.Script.Calls.empty()) << "its own saves and a deleted file ask nothing";
    EXPECT_EQ(ReadWholeFile(name), "321mein alt");
}

// ---- another program of ours on the same file

void Type(TFileTextEditor& e, char c)
{
    TEvent event;
    event.What = evKeyDown;
    event.KeyCode = static_cast<uint8_t>(c);
    e.HandleEvent(event);
}

void Command(TFileTextEditor& e, uint16_t command)
{
    TEvent event = TEvent::Message(evCommand, command);
    e.HandleEvent(event);
}

// Reading asks nothing; the first change asks; Nein refuses it (and every change of the
// same event, without asking twice), the next change asks again; Ja holds for good.
TEST_F(FileEditorTest, AFileAnotherProgramEditsIsAskedAboutBeforeTheFirstChange)
{
    const std::string name = Dir / "text.txt";
    ASSERT_TRUE(WriteWholeFile(name, "Text   "));
    TOtherProgram other;
    ASSERT_TRUE(other.Edit(name));
    auto e = Open(name);
    EXPECT_TRUE(Hook.Script.Calls.empty()) << "opening and reading ask nothing";
    const THookCall asked{dkEditedElsewhere, name + " | " + std::to_string(other.Pid())};

    Hook.Script.Answers = {cmNo, cmNo, cmYes};
    Type(*e, 'a');
    Command(*e, cmEdCenterLine);  // several changes in one event
    EXPECT_EQ(Text(*e), "Text   ");
    EXPECT_FALSE(e->Modified);
    EXPECT_EQ(Hook.Script.Calls, (std::vector<THookCall>{asked, asked}));
    Type(*e, 'b');  // where the centring left the cursor: at the line end
    Type(*e, 'c');
    EXPECT_EQ(Text(*e), "Text   bc");
    EXPECT_EQ(Hook.Script.Calls, (std::vector<THookCall>{asked, asked, asked}));
    EXPECT_EQ(ReadWholeFile(FileLockName(name)), other.Mark()) << "its mark stays";
}

// A program that has ended (killed, its mark left behind) edits nothing: no question, and
// the mark becomes ours until the editor goes.
TEST_F(FileEditorTest, TheMarkOfAProgramThatEndedCountsAsNone)
{
    const std::string name = Dir / "text.txt";
    ASSERT_TRUE(WriteWholeFile(name, "Text"));
    TOtherProgram other;
    ASSERT_TRUE(other.Edit(name));
    auto e = Open(name);
    other.End();
    Type(*e, 'x');
    EXPECT_EQ(Text(*e), "xText");
    EXPECT_TRUE(Hook.Script.Calls.empty());
    EXPECT_TRUE(AcquireFileLock(name).Ours) << "held by this process now";
    ReleaseFileLock(name);
    e.reset();
    EXPECT_FALSE(fs::exists(FileLockName(name)));
}

// A paste through the terminal is one change: one question at its end; Nein refuses it
// whole, Ja inserts it as one undo step.
TEST_F(FileEditorTest, APasteIntoAFileAnotherProgramEditsAsksOnceAndIsRefusedWhole)
{
    const std::string name = Dir / "text.txt";
    ASSERT_TRUE(WriteWholeFile(name, "Text"));
    TOtherProgram other;
    ASSERT_TRUE(other.Edit(name));
    auto e = Open(name);
    const THookCall asked{dkEditedElsewhere, name + " | " + std::to_string(other.Pid())};
    const auto paste = [&](const std::string& text) {
        Command(*e, cmPasteStart);
        for (const char c : text) Type(*e, c);  // without a scan code, as pasted characters come
        Command(*e, cmPasteEnd);
    };

    Hook.Script.Answers = {cmNo, cmYes};
    paste("eins\r\nzwei");
    EXPECT_EQ(Text(*e), "Text");
    EXPECT_FALSE(e->Modified);
    EXPECT_EQ(Hook.Script.Calls, std::vector<THookCall>{asked});
    paste("eins\r\nzwei");
    EXPECT_EQ(Text(*e), "eins\r\nzweiText");
    EXPECT_EQ(Hook.Script.Calls, (std::vector<THookCall>{asked, asked}));
    Command(*e, cmUndo);
    EXPECT_EQ(Text(*e), "Text");
}

TEST_F(FileEditorTest, SaveAsTakesTheFullNameAndAsksBeforeOverwriting)
{
    ASSERT_TRUE(WriteWholeFile(Dir / "da.txt", "vorhanden"));
    auto e = Open("");
    InsertAt(*e, 0, "Text");

    // Cancelled: nothing happens.
    EXPECT_FALSE(e->SaveAs());
    EXPECT_EQ(Hook.Script.Calls, (std::vector<THookCall>{{dkSaveAs, ""}}));

    // An existing file: No keeps name and file.
    Hook.Script.Calls.clear();
    Hook.Script.Answers = {cmOK, cmNo};
    Hook.Script.Names = {Dir / "da.txt"};
    EXPECT_FALSE(e->SaveAs());
    EXPECT_EQ(Hook.Script.Calls, (std::vector<THookCall>{{dkSaveAs, ""}, {dkOverwrite, Dir / "da.txt"}}));
    EXPECT_EQ(e->FileName, "");
    EXPECT_EQ(ReadWholeFile(Dir / "da.txt"), "vorhanden");
    EXPECT_TRUE(e->Modified);

    // A relative name is taken in the current directory; a new file is not asked about.
    Hook.Script.Calls.clear();
    Hook.Script.Answers = {cmOK};
    Hook.Script.Names = {"neu.txt"};
    {
        TSavedCurrentDirectory saved;
        ASSERT_EQ(SetCurDir(Dir.Path().string()), 0);
        EXPECT_TRUE(e->SaveAs());
    }
    EXPECT_EQ(Hook.Script.Kinds(), std::vector<int>{dkSaveAs});
    EXPECT_EQ(e->FileName, Dir / "neu.txt");
    EXPECT_EQ(ReadWholeFile(Dir / "neu.txt"), "Text");
    EXPECT_FALSE(e->Modified);

    // Yes overwrites; the dialog starts with the current name.
    Hook.Script.Calls.clear();
    Hook.Script.Answers = {cmOK, cmYes};
    Hook.Script.Names = {Dir / "da.txt"};
    EXPECT_TRUE(e->SaveAs());
    EXPECT_EQ(Hook.Script.Calls, (std::vector<THookCall>{{dkSaveAs, Dir / "neu.txt"}, {dkOverwrite, Dir / "da.txt"}}));
    EXPECT_EQ(e->FileName, Dir / "da.txt");
    EXPECT_EQ(ReadWholeFile(Dir / "da.txt"), "Text");
}

TEST_F(FileEditorTest, TheClipboardSavesToAFileButStaysUntitled)
{
    auto clip = Open("");
    Clipboard = clip.get();
    InsertAt(*clip, 0, "Ablage");
    EXPECT_FALSE(clip->Modified);  // the clipboard is never modified
    Hook.Script.Answers = {cmOK};
    Hook.Script.Names = {Dir / "ablage.txt"};
    EXPECT_TRUE(clip->Save());  // untitled: Save asks for a name
    EXPECT_EQ(ReadWholeFile(Dir / "ablage.txt"), "Ablage");
    EXPECT_EQ(clip->FileName, "");
}

// ---- closing

TEST_F(FileEditorTest, ValidAsksToSaveAChangedText)
{
    struct Case {
        const char* What;
        bool Named;
        bool Change;
        std::deque<uint16_t> Answers;
        bool Result;
        std::vector<int> Kinds;
        std::string FileAfter;
        bool ModifiedAfter;
    };
    const Case cases[] = {
        {"unchanged", true, false, {}, true, {}, "alt", false},
        {"Yes saves", true, true, {cmYes}, true, {dkSaveModified}, "neu alt", false},
        {"No drops the changes", true, true, {cmNo}, true, {dkSaveModified}, "alt", false},
        {"Cancel keeps the window", true, true, {cmCancel}, false, {dkSaveModified}, "alt", true},
        {"untitled: Cancel", false, true, {cmCancel}, false, {dkSaveUntitled}, "alt", true},
        {"untitled: Yes, then the name dialog cancelled", false, true, {cmYes, cmCancel}, false,
         {dkSaveUntitled, dkSaveAs}, "alt", true},
        {"untitled: No", false, true, {cmNo}, true, {dkSaveUntitled}, "alt", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const std::string name = Dir / "a.txt";
        ASSERT_TRUE(WriteWholeFile(name, "alt"));
        auto e = Open(c.Named ? name : "");
        if (c.Change) InsertAt(*e, 0, "neu ");
        Hook.Script.Calls.clear();
        Hook.Script.Answers = c.Answers;
        EXPECT_EQ(e->Valid(cmClose), c.Result);
        EXPECT_EQ(Hook.Script.Kinds(), c.Kinds);
        if (!c.Kinds.empty() && c.Kinds[0] == dkSaveModified) {
            EXPECT_EQ(Hook.Script.Calls[0].Text, name);
        }
        EXPECT_EQ(ReadWholeFile(name), c.FileAfter);
        EXPECT_EQ(e->Modified, c.ModifiedAfter);
        EXPECT_TRUE(e->Valid(cmValid));
    }
}

// ---- printing and Ctrl-Enter

TEST_F(FileEditorTest, PrintingPipesTheTextAFormFeedAndALineEndToThePrinterCommand)
{
    const std::string out = Dir / "druck.out";
    const char* saved = std::getenv("KLX_PRINTER");
    const std::string savedValue = saved != nullptr ? saved : "";
    ::setenv("KLX_PRINTER", ("cat > " + out).c_str(), 1);
    auto e = Open("");
    InsertAt(*e, 0, "Zeile\r\n\x84\x94\x81");
    InsertAt(*e, 5, "1");  // the gap inside the text
    e->Modified = false;
    TEvent ev = TEvent::Message(evCommand, cmEdPrintText);
    e->HandleEvent(ev);
    EXPECT_EQ(ev.What, evNothing);
    if (saved != nullptr)
        ::setenv("KLX_PRINTER", savedValue.c_str(), 1);
    else
        ::unsetenv("KLX_PRINTER");
    // The command runs on its own; give it time to finish.
    // A new text's form: UTF-8 with LF line ends.
    const std::string expected = "Zeile1\n\xC3\xA4\xC3\xB6\xC3\xBC\x0C\n";
    for (int i = 0; i < 500 && ReadWholeFile(out) != expected; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(ReadWholeFile(out), expected);
    EXPECT_TRUE(Hook.Script.Calls.empty());
    EXPECT_FALSE(e->Modified);
}

// A printer command that is not there is told, and the text is not said to be printed.
TEST_F(FileEditorTest, APrinterCommandThatIsMissingIsTold)
{
    const char* saved = std::getenv("KLX_PRINTER");
    const std::string savedValue = saved != nullptr ? saved : "";
    ::setenv("KLX_PRINTER", "kalix-kein-drucker", 1);
    auto e = Open("");
    InsertAt(*e, 0, "Zeile");
    TEvent ev = TEvent::Message(evCommand, cmEdPrintText);
    e->HandleEvent(ev);
    if (saved != nullptr)
        ::setenv("KLX_PRINTER", savedValue.c_str(), 1);
    else
        ::unsetenv("KLX_PRINTER");
    EXPECT_EQ(Hook.Script.Kinds(), std::vector<int>{dkPrintFailed});
}

TEST_F(FileEditorTest, CtrlEnterOffersTheNameAtTheCursor)
{
    struct Case {
        std::string Text;
        uint32_t Cursor;
        std::string Name;
    };
    const Case cases[] = {
        {"#include <stdio.h>", 10, "stdio.h"},
        {"#include <stdio.h>", 8, "*.*"},    // on the blank
        {"#include <stdio.h>", 18, "*.*"},   // at the end of the text
        {"#include <stdio.h>", 9, "*.*"},    // on the "<"
        {"#include <stdio.h>", 12, "dio.h"},  // from the cursor onwards
        {"\"brief.txt\"", 1, "brief.txt"},
        {"sys/stat.h", 0, "sys/stat.h"},  // "/" separates directories here
        {"a[1]", 0, "a"},
        {"a|b a+b a=b a;b a,b", 0, "a"},
        {"name\tx", 0, "name"},
        {"name\r\nx", 0, "name"},
        {"name\x14x", 0, "name"},
        {"name\x15x", 0, "name\x15x"},  // 0x15 (section sign) is part of a name
        {"\x84nderung.txt", 0, "\x84nderung.txt"},
        {std::string(100, 'n'), 0, std::string(79, 'n')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text + " @" + std::to_string(c.Cursor));
        auto e = Open("");
        InsertAt(*e, 0, c.Text);
        e->SelectRange(c.Cursor, c.Cursor, false);
        EXPECT_EQ(e->WordFileName(), c.Name);
    }
}

std::vector<std::string> OpenedFiles;
void RecordOpenedFile(const std::string& name) { OpenedFiles.push_back(name); }

TEST_F(FileEditorTest, CtrlEnterHandsTheChosenFileToTheApplication)
{
    EditorOpenFileHook = RecordOpenedFile;
    OpenedFiles.clear();
    auto e = Open("");
    InsertAt(*e, 0, "#include <stdio.h>");
    e->SelectRange(10, 10, false);
    e->Modified = false;

    TEvent ev = TEvent::Message(evCommand, cmEdOpenWordFile);
    e->HandleEvent(ev);  // cancelled
    EXPECT_EQ(Hook.Script.Calls, (std::vector<THookCall>{{dkOpenFile, "stdio.h"}}));
    EXPECT_TRUE(OpenedFiles.empty());

    Hook.Script.Answers = {cmFileOpen};
    Hook.Script.Names = {"/usr/include/stdio.h"};
    ev = TEvent::Message(evCommand, cmEdOpenWordFile);
    e->HandleEvent(ev);
    EXPECT_EQ(OpenedFiles, std::vector<std::string>{"/usr/include/stdio.h"});
    EXPECT_FALSE(e->Modified);
}

}  // namespace
