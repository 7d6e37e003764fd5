// The WordStar block, marker and jump keys (Ctrl-K V W R, Ctrl-Q B K P, Ctrl-K and Ctrl-Q
// with a digit) and unknown keys after a prefix, typed into a file editor on the headless
// screen, with the dialogs answered by a script: each case is the text with its cursor and
// selection, the keys, and the text, cursor and selection after them (and the files the
// keys wrote).
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "editor/editor_commands.h"
#include "editor/editor_dialog_hook.h"
#include "editor/editor_globals.h"
#include "editor/file_text_editor.h"
#include "editor/testing/editor_script.h"
#include "framework/testing/temp_directory.h"
#include "framework/views/desktop.h"

namespace {

using namespace editor_script;

// Reads the whole file as raw bytes, so CR LF and multi-byte sequences are compared exactly; a
// file that cannot be opened yields "<no file>", which lets a case state that a file was never
// created.
std::string FileContent(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<no file>";
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The answer to a dialog that takes a string (a file name or a marker's digit).
TAnswer NameAnswer(int kind, std::string name, uint16_t command = cmOK)
{
    // The name is captured by value, so the callback still holds it when the script runs it later;
    // it overwrites the std::string that the dialog's info pointer refers to.
    return {kind, command, [name](void* info) { *static_cast<std::string*>(info) = name; }};
}

// A dialog answered only by its closing command (cmYes, cmNo and so on); the empty callback leaves
// the dialog's record untouched.
TAnswer Question(int kind, uint16_t command) { return {kind, command, {}}; }

// One scripted key sequence: Before and After are marked texts (the cursor as "|", the selection
// in brackets), Answers are consumed in order by the dialogs the keys open, and a case with no
// Answers expects no dialog at all.
struct KeyCase {
    std::string Name;
    std::string Before;
    std::vector<In> Keys;
    std::string After;
    std::vector<TAnswer> Answers = {};
    std::map<std::string, std::string> Files = {};  // name in the directory, its bytes after
    std::vector<int> Asked = {};                    // the messages and questions, in order
};

// Runs every case in a file editor rather than the plain editor, because writing and reading
// blocks needs a file editor.
class BlockKeysTest : public ScriptedEditorTest {
protected:
    // Temporary directory for the files that the write and read cases create and check.
    TTempDirectory dir;
    TFileTextEditor* fileEditor = nullptr;

    void SetUp() override
    {
        ScriptedEditorTest::SetUp();
        // A file editor (untitled) in a window of its own, on top and selected.
        window = new TWindow(TRect(0, 0, 80, 23), "Datei", 2);
        // The window's extent shrunk by one on each side is its interior, so the editor fills the
        // frame without covering it.
        TRect interior = window->GetExtent();
        interior.Grow(-1, -1);
        // An empty file name makes the editor untitled, so a written block takes a new text's form
        // (see WriteThenReadElsewhere).
        fileEditor = new TFileTextEditor(interior, nullptr, nullptr, nullptr, "");
        window->Insert(fileEditor);
        TProgram::DeskTop->Insert(window);
        // The base fixture's Load, Marked and Run act on editor, so it must point at the file
        // editor.
        editor = fileEditor;
    }

    // Each case starts from its own Before text, with no markers, no block and no record of asked
    // dialogs carried over from the previous case.
    void RunCases(const std::vector<KeyCase>& cases)
    {
        for (const KeyCase& c : cases) {
            Load(c.Before);
            // Without this reset, a marker or block set in one case would still count in the next;
            // "a marker never set" and "no block" rely on it.
            editor->Marks = TTextMarks{};
            Script.Asked.clear();
            Run(c.Answers, c.Keys);
            EXPECT_EQ(Marked(), c.After) << c.Name;
            EXPECT_EQ(Script.Asked, c.Asked) << c.Name;
            // A file listed as "<no file>" passes only if it does not exist, which is how the
            // cancelled and missing-file cases show that nothing was created.
            for (const auto& [name, bytes] : c.Files)
                EXPECT_EQ(FileContent(dir / name), bytes) << c.Name << ": " << name;
            // Answers that a case left unused are dropped here, so the next case cannot consume
            // them.
            Script.Answers.clear();
        }
    }
};

TEST_F(BlockKeysTest, MoveBlockToTheCursor)
{
    // Ctrl-K V moves the block to the cursor and keeps it selected with the cursor at its start;
    // for example, "[abc]| def ghi" with the cursor at the end becomes " def ghi[|abc]".
    RunCases({
        {"forward within a line", "[abc]| def ghi", {kbEnd, kbCtrlK, "v"}, " def ghi[|abc]"},
        {"back to the text start", "alpha\n[beta\n]|gamma", {kbCtrlPgUp, kbCtrlK, "v"}, "[|beta\n]alpha\ngamma"},
        {"lines forward", "[x\n]|a\nb", {kbCtrlPgDn, kbCtrlK, "V"}, "a\nb[|x\n]"},
        {"Ctrl-V as the second key", "[x\n]|a\nb", {kbCtrlPgDn, kbCtrlK, kbCtrlV}, "a\nb[|x\n]"},
        {"the cursor at the selection's end: nothing moves", "ab[cd]|ef", {kbCtrlK, "v"}, "ab[cd|]ef"},
        {"into itself: nothing moves", "ab[cdef]|gh", {kbLeft, kbCtrlK, "v"}, "abcde|fgh"},
        {"no block", "abc|", {kbCtrlK, "v"}, "abc|"},
        {"a block whose text was deleted is gone", "ab[cd]|ef", {kbDel, kbEnd, kbCtrlK, "v"}, "abef|"},
        {"a block unmarked with Ctrl-K H is gone", "ab[cd]|ef", {kbCtrlK, "h", kbEnd, kbCtrlK, "v"}, "abcdef|"},
        {"the block moves with text typed before it", "ab[cd]|ef", {kbHome, "XY", kbEnd, kbCtrlK, "v"},
         "XYabef[|cd]"},
    });
}

// Ctrl-W is the redo key in these cases.
TEST_F(BlockKeysTest, MoveBlockIsOneUndoStep)
{
    // One Ctrl-Z puts the block back where it was (the text never holds it twice); the
    // typing before the move stays, and redo moves it again.
    RunCases({
        {"undone", "[abc]| def", {kbEnd, kbCtrlK, "v", kbCtrlZ}, "[abc|] def"},
        {"typing before it stays", "[abc]| def", {kbEnd, "X", kbCtrlK, "v", kbCtrlZ}, "[abc|] defX"},
        {"undone and redone", "[abc]| def", {kbEnd, kbCtrlK, "v", kbCtrlZ, kbCtrlW}, " def[abc|]"},
    });
}

TEST_F(BlockKeysTest, MoveBlockLeavesTheClipboardAlone)
{
    // A separate editor acts as the clipboard; a 10-by-2 view with one BufferStep of memory is
    // enough to hold "Ablage".
    TTextEditor clip(TRect(0, 0, 10, 2), nullptr, nullptr, nullptr, BufferStep);
    LoadMarked(&clip, "[Ablage]|");
    Clipboard = &clip;
    // The move must neither copy the block into the clipboard nor clear its selection; the check
    // after the run confirms this.
    RunCases({{"move", "[abc]| def", {kbEnd, kbCtrlK, "v"}, " def[|abc]"}});
    EXPECT_EQ(::Marked(&clip), "[Ablage|]");
    // Ctrl-K C still inserts the clipboard.
    RunCases({{"paste", "x|y", {kbCtrlK, "c"}, "xAblage|y"}});
    Clipboard = nullptr;  // clip goes before the editors that ask it for their commands
}

TEST_F(BlockKeysTest, BlockStartAndEnd)
{
    // Ctrl-Q B and Ctrl-Q K go to the block's start or end and select the block again, even after
    // the cursor has moved away from it.
    RunCases({
        {"start, the block selected again", "ab[cdef]|gh", {kbEnd, kbCtrlQ, "b"}, "ab[|cdef]gh"},
        {"end", "ab[|cdef]gh", {kbHome, kbCtrlQ, "k"}, "ab[cdef|]gh"},
        {"from the selection's end to its start", "ab[cdef]|gh", {kbCtrlQ, "b"}, "ab[|cdef]gh"},
        {"the block moved by typing before it", "ab[cd]|ef", {kbHome, "XY", kbCtrlQ, "k"}, "XYab[cd|]ef"},
        {"without a block nothing happens", "ab|cd", {kbCtrlQ, "b", kbCtrlQ, "k"}, "ab|cd"},
    });
}

TEST_F(BlockKeysTest, Markers)
{
    // Ctrl-K with a digit sets one of ten markers and Ctrl-Q with the same digit returns to it;
    // markers shift with text inserted before them but not with changes after them.
    RunCases({
        {"set and go back", "ab|cdef", {kbCtrlK, "3", kbEnd, kbCtrlQ, "3"}, "ab|cdef"},
        {"ten markers of their own", "|abcdef",
         {kbCtrlK, "0", kbRight, kbCtrlK, "9", kbEnd, kbCtrlQ, "0", kbCtrlQ, "9"}, "a|bcdef"},
        {"moved by text inserted before it", "ab|cdef", {kbCtrlK, "1", kbHome, "XYZ", kbEnd, kbCtrlQ, "1"},
         "XYZab|cdef"},
        {"text inserted at the marker lands behind it", "ab|cd", {kbCtrlK, "1", "XY", kbHome, kbCtrlQ, "1"},
         "ab|XYcd"},
        {"not moved by changes after it", "ab|cdef", {kbCtrlK, "1", kbEnd, kbBack, kbBack, kbCtrlQ, "1"}, "ab|cd"},
        {"its text deleted: at the place of the deletion", "x\nabc|def\nyz",
         {kbCtrlK, "2", kbCtrlY, kbCtrlPgDn, kbCtrlQ, "2"}, "x\n|yz"},
        {"a marker never set", "ab|c", {kbCtrlQ, "7"}, "ab|c"},
    });
}

TEST_F(BlockKeysTest, MarkersFromTheMenuAskForTheDigit)
{
    // The menu commands ask for the digit in a dialog; " 5 " with blanks is still accepted, while
    // "x" or a cancel leaves the cursor where it was, at the text end.
    RunCases({
        {"set 4 through the menu", "ab|cdef",
         {CommandIn(cmEdSetMarker), kbEnd, kbCtrlQ, "4"}, "ab|cdef", {NameAnswer(dkSetMarker, "4")}, {}, {dkSetMarker}},
        {"go through the menu", "ab|cdef",
         {kbCtrlK, "5", kbEnd, CommandIn(cmEdGotoMarker)}, "ab|cdef", {NameAnswer(dkGotoMarker, " 5 ")}, {},
         {dkGotoMarker}},
        {"not a digit", "ab|cdef", {kbCtrlK, "5", kbEnd, CommandIn(cmEdGotoMarker)}, "abcdef|",
         {NameAnswer(dkGotoMarker, "x")}, {}, {dkGotoMarker}},
        {"cancelled", "ab|cdef", {kbCtrlK, "5", kbEnd, CommandIn(cmEdGotoMarker)}, "abcdef|",
         {NameAnswer(dkGotoMarker, "5", cmCancel)}, {}, {dkGotoMarker}},
    });
}

TEST_F(BlockKeysTest, BackToThePlaceBeforeTheLastJump)
{
    // Ctrl-Q P returns to the place before the last jump, and that place is itself a jump; in
    // "twice goes there and back", Ctrl-Q C goes to the end, the first Ctrl-Q P returns to "ab|",
    // and the second goes back to the end.
    RunCases({
        {"after the text end", "ab|c\ndef", {kbCtrlPgDn, kbCtrlQ, "p"}, "ab|c\ndef"},
        {"twice goes there and back", "ab|c\ndef", {kbCtrlQ, "c", kbCtrlQ, "p", kbCtrlQ, "p"}, "abc\ndef|"},
        {"after a marker", "|abcdef", {kbRight, kbRight, kbCtrlK, "5", kbEnd, kbCtrlQ, "5", kbCtrlQ, "p"}, "abcdef|"},
        {"after the block start", "ab[cd]|ef", {kbEnd, kbCtrlQ, "b", kbCtrlQ, "p"}, "abcdef|"},
        {"after a search", "|abc xyz", {kbCtrlQ, "f", kbCtrlQ, "p"}, "|abc xyz", {FindAnswer("xyz", 0)}, {},
         {dkFind}},
        {"after go to line", "|a\nb\nc", {CommandIn(cmGotoLine), kbCtrlQ, "p"}, "|a\nb\nc", {GotoAnswer("3", "1")}, {},
         {dkGotoLine}},
        {"cursor keys are no jumps", "|abc\nd", {kbEnd, kbDown, kbCtrlQ, "p"}, "abc\nd|"},
        {"the place moves with the text", "abc|", {kbCtrlQ, "r", "XY", kbCtrlQ, "p"}, "XYabc|"},
    });
}

TEST_F(BlockKeysTest, UnknownKeysAfterAPrefixTypeNothing)
{
    // After Ctrl-K, Ctrl-Q or Ctrl-B, an unknown key is swallowed and only ends the prefix, so "g"
    // types nothing but the following "z" types.
    RunCases({
        {"letters", "ab|c", {kbCtrlK, "g", kbCtrlQ, "j", kbCtrlB, "q", kbCtrlK, "j"}, "ab|c"},
        {"digits after Ctrl-B, TAB, Esc, blank", "ab|c", {kbCtrlB, "1", kbCtrlK, kbTab, kbCtrlQ, kbEsc, kbCtrlK, " "},
         "ab|c"},
        {"the prefix ends: the next key types", "ab|c", {kbCtrlK, "g", "z"}, "abz|c"},
        {"an Enter after a prefix breaks no line", "ab|c", {kbCtrlQ, kbEnter}, "ab|c"},
    });
    // This is checked after the last case, whose Enter following Ctrl-Q must leave the text
    // unmodified.
    EXPECT_FALSE(editor->Modified);
}

TEST_F(BlockKeysTest, WriteBlockToAFile)
{
    const std::string out = dir / "block.txt";
    // An existing file for the overwrite cases: after the cmNo answer it must keep its "alter
    // Text".
    dir.File("alt.txt", "alter Text");
    // A directory cannot be opened for writing, so using it as a target produces dkCreateError
    // after the overwrite question.
    dir.Directory("sub");
    ASSERT_EQ(::chdir(dir.Path().c_str()), 0);  // put back by dir
    // Ctrl-K W writes the last marked block even when it is no longer selected: in "the block
    // marked last", Ctrl-PgDn removes the selection, yet "Kopf" is still written.
    RunCases({
        {"a block of two lines", "ab[cd\nef]|gh", {kbCtrlK, "w"}, "ab[cd\nef|]gh",
         {NameAnswer(dkWriteBlock, out)}, {{"block.txt", "cd\nef"}}, {dkWriteBlock}},  // a new text's form
        {"the block marked last", "[Kopf]|\nRest", {kbCtrlPgDn, kbCtrlK, "w"}, "Kopf\nRest|",
         {NameAnswer(dkWriteBlock, dir / "kopf.txt")}, {{"kopf.txt", "Kopf"}}, {dkWriteBlock}},
        {"a relative name is the current directory's", "[rel]|", {kbCtrlK, "w"}, "[rel|]",
         {NameAnswer(dkWriteBlock, "rel.txt")}, {}, {dkWriteBlock}},
        {"an existing file, not overwritten", "[neu]|", {kbCtrlK, "w"}, "[neu|]",
         {NameAnswer(dkWriteBlock, dir / "alt.txt"), Question(dkOverwrite, cmNo)}, {{"alt.txt", "alter Text"}},
         {dkWriteBlock, dkOverwrite}},
        {"an existing file, overwritten", "[neu]|", {kbCtrlK, "w"}, "[neu|]",
         {NameAnswer(dkWriteBlock, dir / "alt.txt"), Question(dkOverwrite, cmYes)}, {{"alt.txt", "neu"}},
         {dkWriteBlock, dkOverwrite}},
        {"cancelled", "[abc]|", {kbCtrlK, "w"}, "[abc|]", {NameAnswer(dkWriteBlock, dir / "nie.txt", cmCancel)},
         {{"nie.txt", "<no file>"}}, {dkWriteBlock}},
        {"no block: nothing asked", "abc|", {kbCtrlK, "w"}, "abc|"},
        {"a directory cannot be written", "[abc]|", {kbCtrlK, "w"}, "[abc|]",
         {NameAnswer(dkWriteBlock, dir.Dir() + "sub"), Question(dkOverwrite, cmYes)}, {},
         {dkWriteBlock, dkOverwrite, dkCreateError}},
    });
    EXPECT_EQ(FileContent(dir / "rel.txt"), "rel");  // the test's current directory is dir
    // Writing a block leaves the text unchanged, so the editor must not count as modified.
    EXPECT_FALSE(editor->Modified);
}

TEST_F(BlockKeysTest, ReadFileIntoTheText)
{
    // The CR LF in the file arrives as a line end, so "XY\r\nZ" inserted at "ab|cd" yields
    // "ab[XY\nZ|]cd" with the inserted part selected.
    dir.File("teil.txt", "XY\r\nZ");
    // An empty file inserts nothing and opens no message beyond the file-name dialog.
    dir.File("leer.txt", "");
    RunCases({
        {"at the cursor, selected", "ab|cd", {kbCtrlK, "r"}, "ab[XY\nZ|]cd", {NameAnswer(dkReadFile, dir / "teil.txt")},
         {}, {dkReadFile}},
        {"a selection stays in the text", "[ab]|cd", {kbCtrlK, "r"}, "ab[XY\nZ|]cd",
         {NameAnswer(dkReadFile, dir / "teil.txt")}, {}, {dkReadFile}},
        {"one undo step", "ab|cd", {kbCtrlK, "r", kbCtrlZ}, "ab|cd", {NameAnswer(dkReadFile, dir / "teil.txt")}, {},
         {dkReadFile}},
        {"one undo step after typing", "ab|cd", {"Q", kbCtrlK, "r", kbCtrlZ}, "abQ|cd",
         {NameAnswer(dkReadFile, dir / "teil.txt")}, {}, {dkReadFile}},
        {"an empty file", "ab|cd", {kbCtrlK, "r"}, "ab|cd", {NameAnswer(dkReadFile, dir / "leer.txt")}, {},
         {dkReadFile}},
        {"a missing file is told and not made", "ab|cd", {kbCtrlK, "r"}, "ab|cd",
         {NameAnswer(dkReadFile, dir / "fehlt.txt")}, {{"fehlt.txt", "<no file>"}}, {dkReadFile, dkReadError}},
        {"a directory", "ab|cd", {kbCtrlK, "r"}, "ab|cd", {NameAnswer(dkReadFile, dir.Dir())}, {},
         {dkReadFile, dkReadError}},
        {"cancelled", "ab|cd", {kbCtrlK, "r"}, "ab|cd", {NameAnswer(dkReadFile, dir / "teil.txt", cmCancel)}, {},
         {dkReadFile}},
    });
}

// The editor's memory gives out at a set size, as a machine's would.
class TTightFileEditor : public TFileTextEditor {
public:
    // A file editor whose allocations fail above limit bytes, so the out-of-memory path can be
    // reached on demand.
    TTightFileEditor(const TRect& bounds, uint32_t limit)
        : TFileTextEditor(bounds, nullptr, nullptr, nullptr, ""), limit_(limit)
    {
    }

protected:
    // A null array is this editor's sign that memory ran out; a request at or below the limit goes
    // to the normal allocation.
    uint8_t* NewArray(uint32_t size) override { return size > limit_ ? nullptr : TFileTextEditor::NewArray(size); }
    uint8_t* ResizeArray(uint8_t* array, uint32_t size) override
    {
        return size > limit_ ? nullptr : TFileTextEditor::ResizeArray(array, size);
    }

private:
    uint32_t limit_;
};

TEST_F(BlockKeysTest, AFileThatDoesNotFitIsRefusedWhole)
{
    // A text whose memory ends at 64 KiB: a file that would take it beyond is not read at
    // all, and the text stays as it was.
    TRect interior = window->GetExtent();
    interior.Grow(-1, -1);
    // The limit of 16 BufferSteps is the 64 KiB cap on the text's memory.
    auto* tight = new TTightFileEditor(interior, 16 * BufferStep);
    window->Insert(tight);
    // The tight editor replaces the fixture's file editor for this test, so Load, Marked and the
    // key input all act on it.
    editor = fileEditor = tight;
    // The buffer is grown first so the text of about 40,000 bytes can load at all; only the read
    // then runs into the limit.
    ASSERT_TRUE(tight->ResizeBuffer(45000));  // room for the text to load
    // 30,000 more bytes next to roughly 40,000 exceed the 65,536-byte cap, so the read must fail
    // with dkOutOfMemory and leave the text exactly as it was.
    dir.File("halb.txt", std::string(30000, 'h'));
    const std::string text = std::string(20000, 'x') + "\n" + std::string(20000, 'y') + "|";
    RunCases({
        {"too large beside the text", text, {kbCtrlK, "r"}, text, {NameAnswer(dkReadFile, dir / "halb.txt")}, {},
         {dkReadFile, dkOutOfMemory}},
    });
}

TEST_F(BlockKeysTest, WriteThenReadElsewhere)
{
    // The block takes the text's form on the disk (UTF-8 and LF for a new text), and reading
    // it back converts it again: the round trip keeps every character.
    const std::string out = dir / "rund.txt";
    // Each of the five bytes that follow "a" in the block (all but the blank) is written as a
    // two-byte UTF-8 sequence, and the line end as a single LF.
    RunCases({{"write", "a[\x84\x94\x81 \xE1\ncd]|e", {kbCtrlK, "w"}, "a[\x84\x94\x81 \xE1\ncd|]e",
               {NameAnswer(dkWriteBlock, out)}, {{"rund.txt", "\xC3\xA4\xC3\xB6\xC3\xBC \xC3\x9F\ncd"}},
               {dkWriteBlock}}});
    // Input plays no answers of its own, so the answer for the read dialog is queued by hand.
    Script.Answers.push_back(NameAnswer(dkReadFile, out));
    // Ctrl-PgDn first, so the file is read in after the final "e" and the original block stays
    // where it was.
    Input({kbCtrlPgDn, kbCtrlK, "r"});
    // The read-back text equals the original block byte for byte, which shows the conversion is
    // undone on reading.
    EXPECT_EQ(Marked(), "a\x84\x94\x81 \xE1\ncde[\x84\x94\x81 \xE1\ncd|]");
}

TEST_F(BlockKeysTest, ReadingAFileWithCharactersTheTextCannotHoldIsRefused)
{
    dir.File("fremd.txt", "a\xE6\x97\xA5" "b\n");  // U+65E5
    // The file holds a character that has no single-byte form in the text, so nothing is inserted
    // (not even the plain "a" and "b") and dkInsertForeign is reported.
    RunCases({{"refused whole", "x|y", {kbCtrlK, "r"}, "x|y", {NameAnswer(dkReadFile, dir / "fremd.txt")}, {},
               {dkReadFile, dkInsertForeign}}});
}

}  // namespace
