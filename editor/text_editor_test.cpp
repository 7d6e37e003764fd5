// Screen tests of the editor view: an editor with its two scroll bars and position
// indicator in a window on the desktop of an application on the headless backend. Editing
// cases are "text with markers" tables: "|" is the cursor (it stands on the character
// after the mark), "[" and "]" the selection, and "\n" stands for the line end CR LF.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editor/editor_commands.h"
#include "editor/editor_dialog_hook.h"
#include "editor/editor_globals.h"
#include "editor/position_indicator.h"
#include "editor/testing/editor_globals_guard.h"
#include "editor/testing/editor_script.h"
#include "editor/testing/marked_text.h"
#include "editor/text_editor.h"
#include "framework/core/event_queue.h"
#include "framework/core/screen.h"
#include "framework/testing/app_fixture.h"
#include "framework/views/desktop.h"
#include "framework/views/scroll_bar.h"
#include "framework/views/window.h"

namespace {

constexpr int kDeskTop = 1;         // the first desktop row on the screen
constexpr uint8_t kNormal = 0x1E;   // blue window, scroller normal text (application entry 13)
constexpr uint8_t kSelected = 0x71; // scroller selected text (application entry 14)


In Shift(uint16_t key) { return In(key, kbLeftShift); }

// Records every question the editor asks through its hook.
std::vector<int> AskedKinds;
uint16_t RecordingDialog(int kind, void*)
{
    AskedKinds.push_back(kind);
    return cmCancel;
}

// An editor that counts the calls of the operations later parts fill in.
class TRecordingEditor : public TTextEditor {
public:
    using TTextEditor::TTextEditor;
    std::vector<std::string> Calls;
    void FindDialog() override { Calls.push_back("Find"); }
    void ReplaceDialog() override { Calls.push_back("Replace"); }
    void SearchAgain() override { Calls.push_back("SearchAgain"); }
    void GotoLineDialog() override { Calls.push_back("GotoLine"); }
    void CenterLine(uint8_t) override { Calls.push_back("CenterLine"); }
    void RightMarginDialog() override { Calls.push_back("RightMargin"); }
    bool CharCodeDialog() override { Calls.push_back("CharCode"); return false; }
    void WrapAtMargin() override { Calls.push_back("Wrap"); }
    void PrintText() override { Calls.push_back("Print"); }
    void OpenWordFile() override { Calls.push_back("OpenWordFile"); }
};

class EditorTest : public ::testing::Test {
protected:
    TEditorGlobalsGuard globals;
    TTestScreen screen;
    std::unique_ptr<TApplication> app = std::make_unique<TShownApplication>();
    TWindow* window = nullptr;
    TTextEditor* editor = nullptr;
    TScrollBar* hBar = nullptr;
    TScrollBar* vBar = nullptr;
    TPositionIndicator* indicator = nullptr;
    std::unique_ptr<TTextEditor> clipboard;

    void SetUp() override
    {
        AskedKinds.clear();
        EditorDialogHook = RecordingDialog;
        Open(TRect(0, 0, 60, 20));
    }
    void TearDown() override { app.reset(); }

    // A window of the given bounds (desktop coordinates) laid out as an edit window: the
    // indicator and the horizontal bar on the bottom frame line, the vertical bar on the
    // right, all hidden until the editor becomes active.
    void Open(TRect bounds, uint32_t capacity = FixedTestCapacity, bool recording = false)
    {
        if (window != nullptr) Destroy(window);
        const int w = bounds.Width();
        const int h = bounds.Height();
        window = new TWindow(bounds, "Test", 1);
        hBar = new TScrollBar(TRect(18, h - 1, w - 2, h));
        vBar = new TScrollBar(TRect(w - 1, 1, w, h - 1));
        indicator = new TPositionIndicator(TRect(2, h - 1, 16, h));
        for (TView* v : {static_cast<TView*>(hBar), static_cast<TView*>(vBar), static_cast<TView*>(indicator)}) {
            v->Hide();
            window->Insert(v);
        }
        TRect interior = window->GetExtent();
        interior.Grow(-1, -1);
        editor = recording ? new TRecordingEditor(interior, hBar, vBar, indicator, capacity)
                           : new TTextEditor(interior, hBar, vBar, indicator, capacity);
        window->Insert(editor);
        TProgram::DeskTop->Insert(window);
    }

    void MakeClipboard()
    {
        clipboard = std::make_unique<TTextEditor>(TRect(0, 0, 40, 10), nullptr, nullptr, nullptr, FixedTestCapacity);
        clipboard->UndoEnabled = false;
        Clipboard = clipboard.get();
    }

    // Loads a text with markers into ed as a fresh, unchanged text (or a changed one).
    static void Load(TTextEditor* ed, std::string_view marked, bool modified = false)
    {
        LoadMarked(ed, marked);
        ed->Modified = modified;
    }
    // A text taken as it is (no markers, no line end conversion), cursor at its start.
    void LoadRaw(const std::string& text) { LoadText(editor, text); }
    void Load(std::string_view marked, bool modified = false)
    {
        if (editor->Overwrite) editor->ToggleOverwrite();
        editor->BlockMarking = false;
        editor->PrefixState = 0;
        editor->AutoIndent = false;
        editor->WordWrap = false;
        Load(editor, marked, modified);
    }

    std::string Marked() const { return ::Marked(editor); }
    static std::string Marked(const TTextEditor* ed) { return ::Marked(ed); }

    static std::string Text(const TTextEditor* ed)
    {
        std::string s;
        for (uint32_t p = 0; p < ed->TextLength; ++p) s += static_cast<char>(ed->CharAt(p));
        return s;
    }

    void Input(const std::vector<In>& steps) { editor_script::Feed(screen, *app, steps); }
    void Command(uint16_t command)
    {
        screen.Backend.PushEvent(TEvent::Message(evCommand, command));
        Pump(*app);
    }

    // Screen position of the editor's cell (x, y).
    TPoint Cell(int x, int y) const
    {
        return {window->Origin.X + 1 + x, kDeskTop + window->Origin.Y + 1 + y};
    }
    std::string EditorRow(int y, int n) const
    {
        const TPoint p = Cell(0, y);
        return ScreenText(p.X, p.Y, n);
    }
    uint8_t EditorAttr(int x, int y) const
    {
        const TPoint p = Cell(x, y);
        return ScreenAttr(p.X, p.Y);
    }
    uint8_t EditorChar(int x, int y) const
    {
        const TPoint p = Cell(x, y);
        return ScreenChar(p.X, p.Y);
    }
    // The screen text of the indicator's cells [x, x + n).
    std::string IndicatorText(int x, int n) const
    {
        const TPoint p = indicator->MakeGlobal({x, 0});
        return ScreenText(p.X, p.Y, n);
    }
    uint8_t IndicatorChar(int x) const
    {
        const TPoint p = indicator->MakeGlobal({x, 0});
        return ScreenChar(p.X, p.Y);
    }
    uint8_t IndicatorAttr(int x) const
    {
        const TPoint p = indicator->MakeGlobal({x, 0});
        return ScreenAttr(p.X, p.Y);
    }

    static std::string Lines(int count, const char* prefix = "Zeile ")
    {
        std::string s;
        for (int i = 0; i < count; ++i) {
            if (i > 0) s += "\n";
            s += prefix + std::to_string(i);
        }
        return s;
    }
};

struct EditCase {
    const char* Name;
    const char* Before;
    std::vector<In> Keys;
    const char* After;
    bool Modified = false;  // the blank rule runs only in a changed text
};

// ---- editing commands through their keys

TEST_F(EditorTest, CursorCommandsThroughTheirKeys)
{
    const std::vector<EditCase> cases = {
        {"Right", "ab|c", {kbRight}, "abc|"},
        {"Right over a line end", "ab|\ncd", {kbRight}, "ab\n|cd"},
        {"Ctrl-D", "a|b", {kbCtrlD}, "ab|"},
        {"Left over a line end", "ab\n|cd", {kbLeft}, "ab|\ncd"},
        {"Ctrl-S", "ab|", {kbCtrlS}, "a|b"},
        {"Left at the start", "|ab", {kbLeft}, "|ab"},
        {"Ctrl-Right", "|foo  bar", {kbCtrlRight}, "foo  |bar"},
        {"Ctrl-F over a line end", "foo|\n  bar", {kbCtrlF}, "foo\n  |bar"},
        {"Ctrl-Left", "foo ba|r", {kbCtrlLeft}, "foo |bar"},
        {"Ctrl-A", "foo, |bar", {kbCtrlA}, "|foo, bar"},
        {"Home", "x\nab|cd", {kbHome}, "x\n|abcd"},
        {"End", "ab|cd\nx", {kbEnd}, "abcd|\nx"},
        {"Ctrl-Q S / Ctrl-Q D", "ab|cd", {kbCtrlQ, "d", kbCtrlQ, "S", kbRight}, "a|bcd"},
        {"Up on the first line goes to the text start", "ab|cd", {kbUp}, "|abcd"},
        {"Ctrl-E", "abc\nab|c", {kbCtrlE}, "ab|c\nabc"},
        {"Down keeps no wanted column", "0123456789|X\nabcd\nLANGE ZEILE", {kbDown, kbDown},
         "0123456789X\nabcd\nLANG|E ZEILE"},
        {"Down on the last line goes to the text end", "a\nb|cd", {kbCtrlX}, "a\nbcd|"},
        {"Down into a TAB lands before it", "12345|\n\tx", {kbDown}, "12345\n|\tx"},
        {"Ctrl-PgDn", "|ab\ncd", {kbCtrlPgDn}, "ab\ncd|"},
        {"Ctrl-Q C", "|ab\ncd", {kbCtrlQ, "c"}, "ab\ncd|"},
        {"Ctrl-PgUp", "ab\nc|d", {kbCtrlPgUp}, "|ab\ncd"},
        {"Ctrl-Q R", "ab\nc|d", {kbCtrlQ, "r"}, "|ab\ncd"},
        {"Shift-Right extends", "|abcd", {Shift(kbRight), Shift(kbRight), Shift(kbRight)}, "[abc|]d"},
        {"Shift-Left extends back", "ab|cd", {Shift(kbLeft)}, "a[|b]cd"},
        {"Shift-Right then Shift-Left shrinks", "|abcd", {Shift(kbRight), Shift(kbRight), Shift(kbLeft)},
         "[a|]bcd"},
        {"Shift with keypad 4 moves instead of typing 4", "ab|cd", {In(0x4B34, kbLeftShift)}, "a[|b]cd"},
        {"Shift with keypad 6", "ab|cd", {In(0x4D36, kbRightShift)}, "ab[c|]d"},
        {"Keypad 4 without Shift types the digit", "ab|cd", {In(0x4B34)}, "ab4|cd"},
        {"A plain move drops the selection", "a[bc|]d", {kbRight}, "abcd|"},
        {"Shift-Down", "a|b\ncd", {Shift(kbDown)}, "a[b\nc|]d"},
        {"Shift-End", "a|bc", {Shift(kbEnd)}, "a[bc|]"},
    };
    for (const EditCase& c : cases) {
        Load(c.Before, c.Modified);
        Input(c.Keys);
        EXPECT_EQ(Marked(), c.After) << c.Name;
    }
}

TEST_F(EditorTest, PageCommandsMoveByTheViewHeight)
{
    // The editor has 18 rows: a page is 17 lines.
    Load("|" + Lines(60));
    Input({kbPgDn});
    EXPECT_EQ(editor->CursorPos.Y, 17);
    EXPECT_EQ(editor->ScrollPos.Y, 0);
    Input({kbCtrlC});
    EXPECT_EQ(editor->CursorPos.Y, 34);
    EXPECT_EQ(editor->ScrollPos.Y, 34 - 17);  // the view follows as little as it must
    Input({kbCtrlHome});                       // the top row of the view
    EXPECT_EQ(editor->CursorPos.Y, 17);
    Input({kbCtrlEnd});                        // the bottom row of the view
    EXPECT_EQ(editor->CursorPos.Y, 34);
    Input({kbPgUp, kbCtrlR});
    EXPECT_EQ(editor->CursorPos.Y, 0);
    EXPECT_EQ(editor->ScrollPos.Y, 0);
}

TEST_F(EditorTest, DeletionCommandsThroughTheirKeys)
{
    const std::vector<EditCase> cases = {
        {"Backspace", "ab|c", {kbBack}, "a|c", true},
        {"Ctrl-H", "ab|c", {kbCtrlH}, "a|c", true},
        {"Backspace joins lines", "ab\n|cd", {kbBack}, "ab|cd", true},
        {"Backspace at the start", "|ab", {kbBack}, "|ab", true},
        {"Backspace deletes a selection", "a[bc|]d", {kbBack}, "a|d"},
        {"Del", "a|bc", {kbDel}, "a|c"},
        {"Ctrl-G joins lines", "ab|\ncd", {kbCtrlG}, "ab|cd"},
        {"Del deletes a selection", "a[|bc]d", {kbDel}, "a|d"},
        {"Del at the end", "ab|", {kbDel}, "ab|"},
        {"Ctrl-T: rest of the word and the blanks after it", "f|oo  bar", {kbCtrlT}, "f|bar"},
        {"Ctrl-T on blanks", "foo|  bar", {kbCtrlT}, "foo|bar"},
        {"Ctrl-T ignores a selection", "[ab|]cd ef", {kbCtrlT}, "ab|ef"},
        {"Ctrl-Q H", "x\nab|cd", {kbCtrlQ, "h"}, "x\n|cd"},
        {"Ctrl-Q Y", "ab|cd\nx", {kbCtrlQ, "y"}, "ab|\nx"},
        {"Ctrl-Y deletes the line with its end", "ab\nc|d\nef", {kbCtrlY}, "ab\n|ef"},
        {"Ctrl-Y on the last line", "ab\nc|d", {kbCtrlY}, "ab\n|"},
        {"Ctrl-Del deletes the block", "a[bc|]d", {kbCtrlDel}, "a|d"},
        {"Typing then two Backspaces then undo", "ab|", {"xyz", kbBack, kbBack, kbCtrlZ}, "ab|"},
        {"Three Del then undo: the text comes back selected", "a|bcde", {kbDel, kbDel, kbDel, kbCtrlZ},
         "a[bcd|]e"},
        {"A move makes the first edit permanent", "|ab", {"x", kbRight, "y", kbCtrlZ}, "xa|b"},
    };
    for (const EditCase& c : cases) {
        Load(c.Before, c.Modified);
        Input(c.Keys);
        EXPECT_EQ(Marked(), c.After) << c.Name;
    }
}

TEST_F(EditorTest, TypingInInsertAndOverwriteMode)
{
    const std::vector<EditCase> cases = {
        {"Insert", "a|b", {"xy"}, "axy|b"},
        {"TAB and the section sign are typed", "|", {kbTab, "\x15"}, "\t\x15|"},
        {"Typing with a marked block inserts and unmarks; the block stays", "[ab|]cd", {"X"}, "abX|cd"},
        {"Typing during Ctrl-K B marking", "|abcd", {kbCtrlK, "b", kbRight, kbRight, "X"}, "abX|cd"},
        {"Overwrite replaces character by character", "a|bc", {kbIns, "XY"}, "aXY|"},
        {"Overwrite appends at the line end", "a|bc", {kbIns, "XYZW"}, "aXYZW|"},
        {"Overwrite never replaces a CR", "a|b\ncd", {kbIns, "XYZ"}, "aXYZ|\ncd"},
        {"Overwrite at a TAB replaces it", "|\tx", {kbCtrlV, "y"}, "y|x"},
        {"Overwrite replaces the character after a selection, not the block", "[ab|]cd", {kbIns, "X"},
         "abX|d"},
        {"Overwrite at a line end replaces the selection", "x[ab|]\ncd", {kbIns, "Z"}, "xZ|\ncd"},
        {"Ins twice returns to insert mode", "a|b", {kbIns, kbIns, "X"}, "aX|b"},
        {"Undo of overwritten text restores it", "a|bcd", {kbIns, "XY", kbCtrlZ}, "a[bc|]d"},
        {"Ctrl-Q then a letter outside the map types nothing", "|ab", {kbCtrlQ, "x"}, "|ab"},
        {"Ctrl-K then a letter outside the map types nothing", "|ab", {kbCtrlK, "a"}, "|ab"},
        {"Enter", "ab|cd", {kbEnter}, "ab\n|cd"},
        {"Ctrl-M", "ab|", {kbCtrlM}, "ab\n|"},
    };
    for (const EditCase& c : cases) {
        Load(c.Before, c.Modified);
        Input(c.Keys);
        EXPECT_EQ(Marked(), c.After) << c.Name;
    }
}

TEST_F(EditorTest, OverwriteModeShowsABlockCursor)
{
    Load("ab|cd");
    EXPECT_TRUE(TScreen::Cursor.Visible);
    EXPECT_FALSE(TScreen::Cursor.Block);
    EXPECT_EQ(TScreen::Cursor.Where, Cell(2, 0));
    Input({kbIns});
    EXPECT_TRUE(editor->Overwrite);
    EXPECT_TRUE(TScreen::Cursor.Block);
    Input({kbRight});
    EXPECT_EQ(TScreen::Cursor.Where, Cell(3, 0));
    Input({kbIns});
    EXPECT_FALSE(TScreen::Cursor.Block);
}

TEST_F(EditorTest, BlankRuleAfterCommands)
{
    const std::vector<EditCase> cases = {
        {"Moving onto a line removes its trailing blanks", "abc  \nde|f", {kbUp}, "ab|c\ndef", true},
        {"A cursor in the removed blanks ends at the line end", "ab   \nxyzw|", {kbUp}, "ab|\nxyzw", true},
        {"An unchanged text keeps its blanks", "abc  \nde|f", {kbUp}, "ab|c  \ndef", false},
        {"TABs are not blanks", "ab\t\nx|", {kbUp}, "a|b\t\nx", true},
        {"Typed blanks stay until the next command", "ab|", {"  "}, "ab  |", false},
        {"... and go with it", "ab|", {"  ", kbLeft}, "ab|", false},
        {"Backspace at a line end does not trim", "ab  x|", {kbBack}, "ab  |", true},
        {"Enter removes the blanks of the line it ends", "ab  |", {kbEnter}, "ab\n|", true},
        {"Enter in the middle of a line keeps the blanks after the cursor", "ab|  cd", {kbEnter},
         "ab\n|  cd", true},
        {"Undo keeps the restored text selected", "a|bcde", {kbDel, kbDel, kbCtrlZ}, "a[bc|]de", true},
        {"A line without trailing blanks keeps its selection", "[ab|]c\nd", {kbCtrlIns}, "[ab|]c\nd", true},
        {"A line with trailing blanks loses the selection", "[ab|]c  ", {kbCtrlO}, "ab|c", true},
        // The trimming is no edit: block marking goes on, an extended selection keeps its
        // anchor.
        {"Ctrl-K B on a line with trailing blanks starts marking", "ab|cd  ", {kbCtrlK, "b", kbRight, kbRight},
         "ab[cd|]", true},
        {"Marking onto a line with trailing blanks", "|ab\ncd  ", {kbCtrlK, "b", kbDown, kbRight},
         "[ab\nc|]d", true},
        {"Shift-Down onto a line with trailing blanks", "x|yz\nab  ", {Shift(kbDown)}, "x[yz\na|]b", true},
        {"Shift-Up onto one keeps the anchor behind the blanks", "ab  \nx|yz", {Shift(kbUp)}, "a[|b\nx]yz",
         true},
    };
    MakeClipboard();
    for (const EditCase& c : cases) {
        Load(c.Before, c.Modified);
        Input(c.Keys);
        EXPECT_EQ(Marked(), c.After) << c.Name;
    }
}

TEST_F(EditorTest, EnterWithAutoIndent)
{
    const std::vector<EditCase> cases = {
        {"The new line takes the leading blanks and TABs", "  \tab|cd", {kbCtrlO, kbEnter},
         "  \tab\n  \t|cd"},
        {"Only the indentation before the cursor", "  |  ab", {kbCtrlO, kbEnter}, "\n  |  ab"},
        {"Without auto-indent none", "  ab|", {kbEnter}, "  ab\n|"},
        {"Ctrl-Q I toggles too", "  ab|", {kbCtrlQ, "i", kbEnter}, "  ab\n  |"},
    };
    for (const EditCase& c : cases) {
        Load(c.Before, c.Modified);
        Input(c.Keys);
        EXPECT_EQ(Marked(), c.After) << c.Name;
    }
}

// ---- block, clipboard and inserts

TEST_F(EditorTest, CtrlKBThreeRightsCtrlKKCopiesThreeCharacters)
{
    MakeClipboard();
    Load("|abcdef");
    Input({kbCtrlK, "b", kbRight, kbRight, kbRight});
    EXPECT_EQ(Marked(), "[abc|]def");
    EXPECT_TRUE(editor->BlockMarking);
    Input({kbCtrlK, "k"});
    EXPECT_EQ(Marked(), "[abc|]def");
    EXPECT_FALSE(editor->BlockMarking);
    EXPECT_EQ(Marked(clipboard.get()), "[abc|]");
    EXPECT_FALSE(clipboard->Modified);
    // Marking has ended: the next move drops the block.
    Input({kbRight});
    EXPECT_EQ(Marked(), "abcd|ef");
}

TEST_F(EditorTest, BlockMarkingWithTheMouseAndItsEnd)
{
    Load("|abcdef");
    Input({kbCtrlK, kbCtrlB, kbRight, kbRight});
    EXPECT_EQ(Marked(), "[ab|]cdef");
    Input({kbCtrlK, "h"});
    EXPECT_EQ(Marked(), "ab|cdef");
    EXPECT_FALSE(editor->BlockMarking);
    // A click while marking extends from where the block began.
    Input({kbCtrlK, "B"});
    screen.Backend.PushMouse(evMouseDown, Cell(4, 0));
    screen.Backend.PushMouse(evMouseUp, Cell(4, 0));
    Pump(*app);
    EXPECT_EQ(Marked(), "ab[cd|]ef");
}

TEST_F(EditorTest, ClipboardCommands)
{
    MakeClipboard();
    const std::vector<EditCase> cases = {
        {"Shift-Del cuts", "a[bc|]d", {kbShiftDel}, "a|d"},
        {"Shift-Ins pastes the clipboard's selection", "x|y", {kbShiftIns}, "xbc|y"},
        {"Ctrl-K C pastes over a selection", "[x|]y", {kbCtrlK, "c"}, "bc|y"},
        {"Ctrl-K Y cuts", "1[23|]4", {kbCtrlK, "y"}, "1|4"},
        {"Ctrl-Ins copies", "[|56]7", {kbCtrlIns}, "[|56]7"},
        {"Ctrl-K C pastes what was copied last", "|", {kbCtrlK, kbCtrlC}, "56|"},
    };
    for (const EditCase& c : cases) {
        Load(c.Before, c.Modified);
        Input(c.Keys);
        EXPECT_EQ(Marked(), c.After) << c.Name;
    }
    EXPECT_EQ(Marked(clipboard.get()), "[56|]");
}

TEST_F(EditorTest, ClipboardEditsNeverChangeTheClipboardItselfOrNeedOne)
{
    // Without a clipboard, copy, cut and paste do nothing.
    Load("a[bc|]d");
    Input({kbShiftDel, kbShiftIns, kbCtrlIns});
    EXPECT_EQ(Marked(), "a[bc|]d");
    // The clipboard editor cannot copy to or paste from itself.
    Clipboard = editor;
    Input({kbShiftDel, kbShiftIns});
    EXPECT_EQ(Marked(), "a[bc|]d");
}

// Copy and cut with nothing selected, and paste from an empty clipboard, are disabled in
// the menus; reached through their keys they change nothing.
TEST_F(EditorTest, CopyCutAndPasteWithNothingToTakeChangeNothing)
{
    MakeClipboard();
    Load(clipboard.get(), "[56|]");
    const std::vector<EditCase> nothingSelected = {
        {"Ctrl-Ins", "ab|c", {kbCtrlIns}, "ab|c"},
        {"Ctrl-K K", "ab|c", {kbCtrlK, "k"}, "ab|c"},
        {"Shift-Del", "ab|c", {kbShiftDel}, "ab|c"},
        {"Ctrl-K Y", "ab|c", {kbCtrlK, "y"}, "ab|c"},
    };
    for (const EditCase& c : nothingSelected) {
        Load(c.Before, c.Modified);
        Input(c.Keys);
        EXPECT_EQ(Marked(), c.After) << c.Name;
        EXPECT_EQ(Marked(clipboard.get()), "[56|]") << c.Name;
    }
    // Copying while marking with nothing marked yet keeps the marking going.
    Load("ab|c");
    Input({kbCtrlK, "b", kbCtrlK, "k", kbRight});
    EXPECT_EQ(Marked(), "ab[c|]");
    EXPECT_EQ(Marked(clipboard.get()), "[56|]");

    Load(clipboard.get(), "56|");  // a text, but nothing in the clipboard
    for (const std::vector<In>& keys : {std::vector<In>{kbShiftIns}, std::vector<In>{kbCtrlK, "c"}}) {
        Load("a[bc|]d");
        Input(keys);
        EXPECT_EQ(Marked(), "a[bc|]d");
        EXPECT_FALSE(editor->Modified);
    }
}

TEST_F(EditorTest, PasteRightOfTheMarginWithWordWrapIsRefused)
{
    MakeClipboard();
    Load(clipboard.get(), "[XY|]");
    Load(std::string(80, 'a') + "|");
    editor->WordWrap = true;
    Input({kbShiftIns});
    EXPECT_EQ(AskedKinds, std::vector<int>{dkPasteRefused});
    EXPECT_EQ(editor->TextLength, 80u);
    editor->WordWrap = false;
    Input({kbShiftIns});
    EXPECT_EQ(editor->TextLength, 82u);
}

TEST_F(EditorTest, CtrlBInserts)
{
    screen.Backend.SetTime(TLocalTime{2026, 3, 5, 4, 9, 7, 3, 0});
    const std::vector<EditCase> cases = {
        {"Ctrl-B R leaves the cursor on the blank between the braces", "ab|cd", {kbCtrlB, "r"}, "ab{| }cd"},
        {"Ctrl-B C", "ab|", {kbCtrlB, "c"}, "ab/*| */"},
        {"Ctrl-B P", "|", {kbCtrlB, "P"}, "3.141592654|"},
        {"Ctrl-B I", "|", {kbCtrlB, kbCtrlI}, "Kalix Version 3.5|"},
        {"Ctrl-B W", "|", {kbCtrlB, "w"}, "BW? ...mu\xE1 nicht sein!|"},
        {"Ctrl-B D", "x|", {kbCtrlB, "d"}, "x05.03.2026|"},
        {"Ctrl-B Z", "|", {kbCtrlB, "z"}, "09:07:03|"},
        {"An insertion replaces the selection", "a[bc|]d", {kbCtrlB, "p"}, "a3.141592654|d"},
    };
    for (const EditCase& c : cases) {
        Load(c.Before, c.Modified);
        Input(c.Keys);
        EXPECT_EQ(Marked(), c.After) << c.Name;
    }

    Load("|");
    Input({kbCtrlN, kbCtrlP});
    EXPECT_EQ(Text(editor), "\x0C\x1B[");
}

TEST_F(EditorTest, TogglesAndGlobalModes)
{
    Load("|");
    Input({kbCtrlO});
    EXPECT_TRUE(editor->AutoIndent);
    Input({kbCtrlQ, "w"});
    EXPECT_TRUE(editor->WordWrap);
    Input({kbCtrlQ, kbCtrlW});
    EXPECT_FALSE(editor->WordWrap);
    Input({kbCtrlQ, "u"});
    EXPECT_TRUE(UmlautConversion);
    Input({kbCtrlB, "f"});
    EXPECT_TRUE(QuoteColoring);
    Input({kbCtrlB, "F"});
    EXPECT_FALSE(QuoteColoring);
    EXPECT_EQ(Text(editor), "");  // none of them typed anything
}

TEST_F(EditorTest, UmlautConversionIsOneEdit)
{
    UmlautConversion = true;
    Load("|");
    Input({"\xE1\x84\x94\x81\x8E\x99\x9A" "a"});
    EXPECT_EQ(Marked(), "ssaeoeueAeOeUea|");
    Load("x|");
    Input({"\xE1"});
    EXPECT_EQ(Marked(), "xss|");
    Input({kbCtrlZ});
    EXPECT_EQ(Marked(), "x|");
    UmlautConversion = false;
    Input({"\x84"});
    EXPECT_EQ(Marked(), "x\x84|");
}

TEST_F(EditorTest, InsertionBeyondTheFixedCapacityIsRefused)
{
    Open(TRect(0, 0, 60, 20), BufferStep);
    Load(std::string(BufferStep - 1, 'a') + "|");
    Input({"b"});
    EXPECT_TRUE(AskedKinds.empty());
    EXPECT_EQ(editor->TextLength, BufferStep);
    Input({"c", kbEnter});
    EXPECT_EQ(AskedKinds, (std::vector<int>{dkOutOfMemory, dkOutOfMemory}));
    EXPECT_EQ(editor->TextLength, BufferStep);
    EXPECT_EQ(editor->CharAt(BufferStep - 1), 'b');
}

// ---- routing to the operations of later parts

TEST_F(EditorTest, LaterOperationsAreReachedFromTheirKeys)
{
    Open(TRect(0, 0, 60, 20), FixedTestCapacity, true);
    auto* rec = static_cast<TRecordingEditor*>(editor);
    struct Route {
        std::vector<In> Keys;
        const char* Call;
    };
    const std::vector<Route> routes = {
        {{kbCtrlQ, "f"}, "Find"},          {{kbCtrlQ, kbCtrlA}, "Replace"},
        {{kbCtrlL}, "SearchAgain"},        {{kbCtrlQ, "z"}, "CenterLine"},
        {{kbCtrlQ, "e"}, "RightMargin"},   {{kbCtrlQ, "n"}, "CharCode"},
        {{kbCtrlK, "p"}, "Print"},         {{kbCtrlEnter}, "OpenWordFile"},
    };
    for (const Route& r : routes) {
        rec->Calls.clear();
        Input(r.Keys);
        EXPECT_EQ(rec->Calls, std::vector<std::string>{r.Call}) << r.Call;
    }
    rec->Calls.clear();
    Command(cmGotoLine);
    EXPECT_EQ(rec->Calls, std::vector<std::string>{"GotoLine"});

    // Word wrap is asked for after each character typed beyond the margin.
    rec->Calls.clear();
    Load("|");
    editor->WordWrap = true;
    editor->RightMargin = 5;
    Input({"abcdefg"});
    EXPECT_EQ(rec->Calls, (std::vector<std::string>{"Wrap", "Wrap"}));
    rec->Calls.clear();
    editor->WordWrap = false;
    Input({"h"});
    EXPECT_TRUE(rec->Calls.empty());
}

TEST_F(EditorTest, SearchAndFileCommandsSkipTheBlankRule)
{
    Open(TRect(0, 0, 60, 20), FixedTestCapacity, true);
    for (uint16_t command : {cmFind, cmReplace, cmSearchAgain, cmGotoLine}) {
        Load("ab|  ", true);
        Command(command);
        EXPECT_EQ(Marked(), "ab|  ") << command;
    }
    // The file commands are not the editor's: they pass it untouched.
    Load("ab|  ", true);
    TEvent e = TEvent::Message(evCommand, cmFileSave);
    editor->HandleEvent(e);
    EXPECT_EQ(e.What, evCommand);
    EXPECT_EQ(Marked(), "ab|  ");
    // A table command runs the rule.
    Command(cmEdCenterLine);
    EXPECT_EQ(Marked(), "ab|");
}

// ---- drawing

TEST_F(EditorTest, TabsTakeTheColumnsToTheNextMultipleOfEight)
{
    Load("|abcde\tX\n12345678\tY\n\tZ");
    EXPECT_EQ(EditorRow(0, 10), "abcde   X ");
    EXPECT_EQ(EditorRow(1, 18), "12345678        Y ");
    EXPECT_EQ(EditorRow(2, 10), "        Z ");
    EXPECT_EQ(EditorAttr(6, 0), kNormal);
}

TEST_F(EditorTest, ControlBytesShowAsTheirGlyphs)
{
    LoadRaw("a\x01\x0C\x1B\x0A\x15" "b\rc");  // a bare LF is a character, a bare CR a line end
    EXPECT_EQ(EditorRow(0, 8), "a\x01\x0C\x1B\x0A\x15" "b ");
    EXPECT_EQ(EditorRow(1, 2), "c ");
    EXPECT_EQ(editor->Extent.Y, 2);
}

TEST_F(EditorTest, SelectionColoursAndTheRestOfTheRow)
{
    Load("a[bc\nd|]e\nf");
    EXPECT_EQ(EditorAttr(0, 0), kNormal);
    EXPECT_EQ(EditorAttr(1, 0), kSelected);
    EXPECT_EQ(EditorAttr(2, 0), kSelected);
    // The selected line end selects the rest of its row.
    EXPECT_EQ(EditorAttr(3, 0), kSelected);
    EXPECT_EQ(EditorAttr(57, 0), kSelected);
    EXPECT_EQ(EditorAttr(0, 1), kSelected);
    EXPECT_EQ(EditorAttr(1, 1), kNormal);
    EXPECT_EQ(EditorAttr(2, 1), kNormal);  // this line end is not selected
    EXPECT_EQ(EditorAttr(57, 1), kNormal);

    // The last line has no line end: after it the row is normal even when the selection
    // runs to the end of the text; so are the rows below the text.
    Load("a\nb[cd|]");
    EXPECT_EQ(EditorAttr(1, 1), kSelected);
    EXPECT_EQ(EditorAttr(2, 1), kSelected);
    EXPECT_EQ(EditorAttr(3, 1), kNormal);
    EXPECT_EQ(EditorChar(0, 2), ' ');
    EXPECT_EQ(EditorAttr(0, 2), kNormal);
    EXPECT_EQ(EditorAttr(0, 17), kNormal);

    // A selected TAB is selected across its width.
    Load("x[\t|]y");
    EXPECT_EQ(EditorAttr(1, 0), kSelected);
    EXPECT_EQ(EditorAttr(7, 0), kSelected);
    EXPECT_EQ(EditorAttr(8, 0), kNormal);
}

// A line of a million characters (words of nine letters and a blank) is drawn at any
// column, scrolled to its end by the cursor and by the bar, edited there and wrapped at
// the margin.
TEST_F(EditorTest, ALineOfAMillionCharactersIsDrawnScrolledEditedAndWrapped)
{
    constexpr int n = 1000000;
    Open(TRect(0, 0, 60, 20), 3 * n);
    std::string line;
    for (int i = 0; i < n - 4; ++i) line += i % 10 == 9 ? ' ' : static_cast<char>('a' + i / 10 % 26);
    line += "ENDE";
    LoadRaw(line + "\r\nzweite Zeile");
    Input({kbEnd});
    EXPECT_EQ(editor->CursorPos.X, n);
    EXPECT_EQ(editor->ScrollPos.X, n - 57);
    EXPECT_EQ(EditorRow(0, 58), line.substr(n - 57) + " ");
    EXPECT_EQ(hBar->Value, n - 57);
    EXPECT_EQ(hBar->Max, n - 57);
    EXPECT_EQ(TScreen::Cursor.Where, Cell(57, 0));
    EXPECT_TRUE(TScreen::Cursor.Visible);
    EXPECT_EQ(indicator->Location, TPoint(n, 0));

    Input({"xyz"});
    EXPECT_EQ(editor->CursorPos.X, n + 3);
    EXPECT_EQ(EditorRow(0, 58), line.substr(n - 54) + "xyz" + " ");
    EXPECT_EQ(indicator->Location, TPoint(n + 3, 0));

    // The bar scrolls the view over the line without moving the cursor.
    hBar->SetValue(500000);
    EXPECT_EQ(editor->ScrollPos.X, 500000);
    EXPECT_EQ(EditorRow(0, 58), line.substr(500000, 58));
    EXPECT_EQ(EditorRow(1, 58), std::string(58, ' '));
    EXPECT_EQ(editor->CursorPos.X, n + 3);

    Input({kbHome});
    EXPECT_EQ(editor->ScrollPos.X, 0);
    EXPECT_EQ(EditorRow(0, 10), line.substr(0, 10));
    EXPECT_EQ(hBar->Max, n + 4 - 58);  // the line's width is still in view

    // Wrapping at the end breaks before the last word that starts within the margin.
    Input({kbEnd});
    editor->WordWrap = true;
    Input({"q"});
    EXPECT_EQ(Text(editor), line.substr(0, 69) + "\r\n" + line.substr(70) + "xyzq\r\nzweite Zeile");
    EXPECT_EQ(editor->CursorPos, TPoint(n - 70 + 4, 1));
    EXPECT_TRUE(AskedKinds.empty());
}

// A row scrolled to the right starts at its column, inside a TAB too.
TEST_F(EditorTest, ARowScrolledRightStartsAtItsColumnInsideATab)
{
    Load("|ab\tcd\tef\nx");
    hBar->SetValue(4);
    EXPECT_EQ(editor->ScrollPos.X, 4);
    EXPECT_EQ(EditorRow(0, 14), "    cd      ef");
    EXPECT_EQ(EditorRow(1, 3), "   ");
    hBar->SetValue(9);
    EXPECT_EQ(EditorRow(0, 9), "d      ef");
}

TEST_F(EditorTest, HorizontalScrollingFollowsTheCursor)
{
    Load("|" + std::string(70, 'x') + "END");
    Input({kbEnd});
    EXPECT_EQ(editor->ScrollPos.X, 73 - 57);  // the cursor in the last column
    EXPECT_EQ(EditorRow(0, 58), std::string(54, 'x') + "END ");
    EXPECT_EQ(TScreen::Cursor.Where, Cell(57, 0));
}

// ---- scrolling, centring and the scroll bars

TEST_F(EditorTest, ACursorOutsideTheViewIsCentred)
{
    Open(TRect(0, 0, 60, 22));  // 20 rows
    Load(Lines(100));
    // The cursor somewhere far below the view: the next command centres it.
    const uint32_t line60 = editor->MoveLines(0, 60);
    editor->SelectRange(line60, line60, false);
    EXPECT_FALSE(editor->CursorInView());
    Input({kbRight});
    EXPECT_EQ(editor->ScrollPos.Y, 60 - 10);
    EXPECT_EQ(TScreen::Cursor.Where, Cell(1, 10));
    EXPECT_EQ(EditorRow(10, 9), "Zeile 60 ");
    EXPECT_EQ(vBar->Value, 50);
    EXPECT_EQ(vBar->Max, 100 - 20);
    // Near the end centring stops at the last page.
    editor->SelectRange(editor->TextLength, editor->TextLength, false);
    editor->ScrollTo(0, 0);
    Input({kbLeft});
    EXPECT_EQ(editor->ScrollPos.Y, 80);
    // A cursor already in view is not centred.
    Input({kbUp});
    EXPECT_EQ(editor->ScrollPos.Y, 80);
}

TEST_F(EditorTest, ScrollBarsMoveTheViewButNotTheCursor)
{
    Load("|" + Lines(100));
    vBar->SetValue(30);
    EXPECT_EQ(editor->ScrollPos.Y, 30);
    EXPECT_EQ(EditorRow(0, 9), "Zeile 30 ");
    EXPECT_EQ(editor->CursorPos.Y, 0);
    hBar->SetValue(3);
    EXPECT_EQ(editor->ScrollPos.X, 3);
    EXPECT_EQ(EditorRow(0, 6), "le 30 ");
    // ScrollTo clamps to the text: never past the last page, never below 0.
    editor->ScrollTo(-5, 1000);
    EXPECT_EQ(editor->ScrollPos.X, 0);
    EXPECT_EQ(editor->ScrollPos.Y, 100 - 18);
    EXPECT_EQ(vBar->Value, 82);
    Load("|short");
    editor->ScrollTo(0, 5);
    EXPECT_EQ(editor->ScrollPos.Y, 0);
}

TEST_F(EditorTest, ScrollBarsAndIndicatorShowOnlyWhileTheEditorIsActive)
{
    EXPECT_TRUE(editor->GetState(sfActive));
    EXPECT_TRUE(hBar->GetState(sfVisible));
    EXPECT_TRUE(vBar->GetState(sfVisible));
    EXPECT_TRUE(indicator->GetState(sfVisible));
    auto* other = new TWindow(TRect(30, 5, 70, 15), "Anderes", 2);
    TProgram::DeskTop->Insert(other);
    EXPECT_FALSE(editor->GetState(sfActive));
    EXPECT_FALSE(hBar->GetState(sfVisible));
    EXPECT_FALSE(indicator->GetState(sfVisible));
    window->Select();
    EXPECT_TRUE(indicator->GetState(sfVisible));
}

// ---- the position indicator

TEST_F(EditorTest, IndicatorShowsLineAndColumnWithTheColonInCell8)
{
    Load("|" + Lines(20));
    EXPECT_EQ(IndicatorText(0, 14), "\xCD\xCD\xCD\xCD\xCD\xCD 1:1 \xCD\xCD\xCD");
    EXPECT_EQ(IndicatorAttr(0), 0x1F);  // the window's active frame colour
    EXPECT_EQ(IndicatorAttr(8), 0x1F);
    // Line 12, column 5: " 12:5 " in cells 5 to 10.
    for (int i = 0; i < 11; ++i) Input({kbDown});
    Input({kbRight, kbRight, kbRight, kbRight});
    EXPECT_EQ(IndicatorText(5, 6), " 12:5 ");
    EXPECT_EQ(IndicatorChar(8), ':');
    // Moving up in the same column updates the line.
    Input({kbUp});
    EXPECT_EQ(IndicatorText(5, 6), " 11:5 ");
}

TEST_F(EditorTest, IndicatorMarks)
{
    Load("|abc");
    EXPECT_EQ(IndicatorChar(0), 0xCD);
    EXPECT_EQ(IndicatorChar(1), 0xCD);
    EXPECT_EQ(IndicatorChar(2), 0xCD);
    Input({"x"});
    EXPECT_EQ(IndicatorChar(0), 0x0F);
    Input({kbCtrlO});
    EXPECT_EQ(IndicatorChar(1), 'E');
    // Toggling word wrap alone shows and removes the mark at once.
    Input({kbCtrlQ, "w"});
    EXPECT_EQ(IndicatorChar(2), 'Z');
    Input({kbCtrlQ, "w"});
    EXPECT_EQ(IndicatorChar(2), 0xCD);
    EXPECT_EQ(IndicatorAttr(1), 0x1F);
}

TEST_F(EditorTest, IndicatorWhileTheWindowIsDragged)
{
    Load("|abc");
    window->SetState(sfDragging, true);
    EXPECT_EQ(IndicatorChar(4), 0xC4);
    EXPECT_EQ(IndicatorAttr(4), 0x1A);  // the window's frame icon colour
    EXPECT_EQ(IndicatorText(6, 5), " 1:1 ");
    window->SetState(sfDragging, false);
    EXPECT_EQ(IndicatorChar(4), 0xCD);
    EXPECT_EQ(IndicatorAttr(4), 0x1F);
}

TEST_F(EditorTest, IndicatorFormatsWideNumbers)
{
    // The colon stays in cell 8 whatever the widths; the number may cover the marks.
    auto* wide = new TPositionIndicator(TRect(20, 0, 34, 1));
    window->Insert(wide);
    wide->SetValue({98, 1233}, true, true, true);
    TPoint p = wide->MakeGlobal({0, 0});
    EXPECT_EQ(ScreenText(p.X, p.Y, 14), "\x0F" "EZ 1234:99 \xCD\xCD");
    wide->SetValue({1233, 99998}, true, true, false);
    EXPECT_EQ(ScreenText(p.X, p.Y, 14), "\x0F" "E 99999:1234 ");
}

// ---- mouse

TEST_F(EditorTest, MouseClickDragShiftClickAndDoubleClick)
{
    Load("|one\ntwo\nthree");
    auto click = [&](TPoint at, uint16_t shift = 0) {
        screen.Backend.PushMouse(evMouseDown, at, mbLeftButton, shift);
        screen.Backend.PushMouse(evMouseUp, at, 0, shift);
    };
    click(Cell(1, 1));
    Pump(*app);
    EXPECT_EQ(Marked(), "one\nt|wo\nthree");
    // Beyond the end of a line: the line end; below the text: the text end.
    click(Cell(20, 0));
    Pump(*app);
    EXPECT_EQ(Marked(), "one|\ntwo\nthree");
    click(Cell(3, 10));
    Pump(*app);
    EXPECT_EQ(Marked(), "one\ntwo\nthree|");

    // Dragging selects from the press to the release.
    screen.Backend.PushMouse(evMouseDown, Cell(1, 0));
    screen.Backend.PushMouse(evMouseMove, Cell(2, 1));
    screen.Backend.PushMouse(evMouseMove, Cell(2, 2));
    screen.Backend.PushMouse(evMouseUp, Cell(2, 2), 0);
    Pump(*app);
    EXPECT_EQ(Marked(), "o[ne\ntwo\nth|]ree");

    // Shift-click extends the selection from its fixed end.
    screen.Backend.AdvanceMs(1000);  // no double click with the press before
    click(Cell(1, 1), kbLeftShift);
    Pump(*app);
    EXPECT_EQ(Marked(), "o[ne\nt|]wo\nthree");

    // A double click selects the line with its line end.
    screen.Backend.AdvanceMs(1000);
    click(Cell(1, 1));
    click(Cell(1, 1));
    Pump(*app);
    EXPECT_EQ(Marked(), "one\n[two\n|]three");
}

TEST_F(EditorTest, DraggingBelowTheViewScrollsAndExtends)
{
    Load("|" + Lines(100));
    screen.Backend.PushMouse(evMouseDown, Cell(0, 5));
    screen.Backend.PushMouse(evMouseMove, Cell(0, 19));  // below the view
    screen.Backend.PushDelay(2000);                       // auto-repeat while held
    screen.Backend.PushMouse(evMouseUp, Cell(0, 19), 0);
    Pump(*app);
    EXPECT_GT(editor->ScrollPos.Y, 0);
    // The cursor follows the mouse to the bottom row; the selection starts at line 5.
    EXPECT_EQ(editor->CursorPos.Y, editor->ScrollPos.Y + 17);
    EXPECT_EQ(editor->SelStart, editor->MoveLines(0, 5));
    EXPECT_EQ(editor->SelEnd, editor->CursorOfs);
    // And back above the view.
    const int scrolled = editor->ScrollPos.Y;
    screen.Backend.AdvanceMs(1000);
    screen.Backend.PushMouse(evMouseDown, Cell(0, 5));
    screen.Backend.PushMouse(evMouseMove, Cell(0, -1));  // above the view
    screen.Backend.PushDelay(1000);
    screen.Backend.PushMouse(evMouseUp, Cell(0, -1), 0);
    Pump(*app);
    EXPECT_LT(editor->ScrollPos.Y, scrolled);
    EXPECT_EQ(editor->CursorPos.Y, editor->ScrollPos.Y);
}

// ---- command states and the settings mirrors

TEST_F(EditorTest, CommandStatesFollowTheEditor)
{
    MakeClipboard();
    Load("|abc");
    for (uint16_t command : {cmFind, cmReplace, cmSearchAgain, cmGotoLine, cmEdDelLine, cmEdWrapMode,
                             cmEdTextStart, cmTile, cmCascade, cmEdRightMargin, cmEdCharCode})
        EXPECT_TRUE(TView::CommandEnabled(command)) << command;
    for (uint16_t command : {cmCut, cmCopy, cmPaste, cmClear, cmUndo, cmEdHideSelect})
        EXPECT_FALSE(TView::CommandEnabled(command)) << command;

    Input({Shift(kbRight)});
    for (uint16_t command : {cmCut, cmCopy, cmClear, cmEdHideSelect})
        EXPECT_TRUE(TView::CommandEnabled(command)) << command;
    Input({kbCtrlIns});
    EXPECT_TRUE(TView::CommandEnabled(cmPaste));
    EXPECT_FALSE(TView::CommandEnabled(cmUndo));
    Input({"x"});
    EXPECT_TRUE(TView::CommandEnabled(cmUndo));
    EXPECT_FALSE(TView::CommandEnabled(cmCut));

    // Another window in front: the editor disables what it enabled.
    TProgram::DeskTop->Insert(new TWindow(TRect(30, 5, 70, 15), "Anderes", 2));
    for (uint16_t command : {cmFind, cmEdDelLine, cmUndo, cmPaste, cmTile, cmEdWordLeft})
        EXPECT_FALSE(TView::CommandEnabled(command)) << command;
    // Never touched: movement, typing and the global toggles.
    for (uint16_t command : {cmEdCharLeft, cmEdUmlautMode, cmEdInsertDate})
        EXPECT_TRUE(TView::CommandEnabled(command)) << command;
}

TEST_F(EditorTest, SwitchingBetweenEditorsKeepsTheCommandsEnabled)
{
    Load("[a|]b");
    auto* second = new TWindow(TRect(30, 5, 70, 15), "Zweites", 2);
    auto* other = new TTextEditor(TRect(1, 1, 39, 9), nullptr, nullptr, nullptr, BufferStep);
    second->Insert(other);
    TProgram::DeskTop->Insert(second);
    EXPECT_TRUE(other->GetState(sfActive));
    EXPECT_FALSE(editor->GetState(sfActive));
    EXPECT_TRUE(TView::CommandEnabled(cmFind));
    EXPECT_FALSE(TView::CommandEnabled(cmCut));  // the active editor has no selection
    window->Select();
    EXPECT_TRUE(TView::CommandEnabled(cmFind));
    EXPECT_TRUE(TView::CommandEnabled(cmCut));
}

TEST_F(EditorTest, TheClipboardEditorLeavesCutCopyAndPasteAlone)
{
    Clipboard = editor;
    Load("[ab|]c");
    TView::DisableCommands({cmCut, cmCopy});
    TView::EnableCommand(cmPaste);
    editor->UpdateCommandStates();
    EXPECT_FALSE(TView::CommandEnabled(cmCut));
    EXPECT_FALSE(TView::CommandEnabled(cmCopy));
    EXPECT_TRUE(TView::CommandEnabled(cmPaste));
    EXPECT_TRUE(TView::CommandEnabled(cmClear));
    // And it never becomes modified.
    Input({"x"});
    EXPECT_FALSE(editor->Modified);
}

TEST_F(EditorTest, SettingsMirrorsFollowTheSelectedEditorOnly)
{
    Load("|");
    editor->AutoIndent = true;
    editor->WordWrap = false;
    Input({kbRight});
    EXPECT_TRUE(LastAutoIndent);
    EXPECT_FALSE(LastWordWrap);

    // A hidden editor (the clipboard's) gets broadcasts and must not speak for the settings.
    MakeClipboard();
    clipboard->AutoIndent = false;
    clipboard->WordWrap = true;
    Message(clipboard.get(), evBroadcast, cmScrollBarChanged, nullptr);
    TEvent key = TEvent::Key('a');
    clipboard->HandleEvent(key);  // not focused: not the editor the user works in
    EXPECT_TRUE(LastAutoIndent);
    EXPECT_FALSE(LastWordWrap);

    // The mirrors follow a toggle at once, so that quitting right after it stores the
    // new state.
    Input({kbCtrlO});
    EXPECT_FALSE(LastAutoIndent);
    Input({kbLeft});
    EXPECT_FALSE(LastAutoIndent);

    // The clipboard's editor, shown and used, keeps its own modes out of the settings.
    Clipboard = editor;
    editor->AutoIndent = true;
    editor->WordWrap = true;
    Input({kbRight, kbCtrlO});
    EXPECT_FALSE(LastAutoIndent);
    EXPECT_FALSE(LastWordWrap);
}

TEST_F(EditorTest, ResizingKeepsTheViewInsideTheText)
{
    Load(Lines(30));
    editor->SelectRange(editor->TextLength, editor->TextLength, false);
    editor->ScrollToCursor(false);
    EXPECT_EQ(editor->ScrollPos.Y, 30 - 18);
    window->Locate(TRect(0, 0, 60, 23));  // 21 rows
    EXPECT_EQ(editor->Size.Y, 21);
    EXPECT_EQ(editor->ScrollPos.Y, 30 - 21);
    EXPECT_EQ(EditorRow(20, 9), "Zeile 29 ");
}

}  // namespace
