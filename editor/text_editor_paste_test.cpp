// A paste into the editor (the marks and characters the terminal's decoder delivers): the
// text as it stands, one undo step, refused whole when it does not fit; and the wheel.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "editor/editor_commands.h"
#include "editor/testing/editor_script.h"
#include "framework/core/commands.h"
#include "framework/core/keys.h"

namespace {

using namespace editor_script;

class EditorPasteTest : public ScriptedEditorTest {
protected:
    void Paste(std::string_view cp850)
    {
        screen.Backend.PushPaste(cp850);
        Pump(*app);
    }
    // The same events handed to the editor directly: for pastes longer than the headless
    // backend lets a test queue.
    void PasteDirectly(std::string_view cp850)
    {
        TEvent start = TEvent::Message(evCommand, cmPasteStart);
        editor->HandleEvent(start);
        for (char c : cp850) {
            TEvent key = TEvent::Key(static_cast<uint8_t>(c));
            editor->HandleEvent(key);
        }
        TEvent end = TEvent::Message(evCommand, cmPasteEnd);
        editor->HandleEvent(end);
    }
    // The editor's modes that typing obeys and a paste does not.
    void AllTypingAids()
    {
        editor->AutoIndent = true;
        editor->WordWrap = true;
        editor->RightMargin = 10;
        UmlautConversion = true;
    }
};

TEST_F(EditorPasteTest, ThePasteArrivesAsItStands)
{
    const struct {
        const char* name;
        const char* before;
        const char* pasted;
        const char* after;
    } cases[] = {
        {"no auto-indent", "  ab|", "x\n  y\r\n\tz", "  abx\n  y\n\tz|"},
        {"CR, LF and CR LF each one line end", "|", "a\rb\nc\r\nd\n\re", "a\nb\nc\nd\n\ne|"},
        {"no wrap at the margin", "|", "eins zwei drei vier fuenf", "eins zwei drei vier fuenf|"},
        {"no umlaut conversion", "|", "\x84\x94\x81\xE1", "\x84\x94\x81\xE1|"},
        {"no blank rule", "ab|", "c  \nd  ", "abc  \nd  |"},
        {"control bytes as characters", "|", "\x19\x0b\x1b[A\x0c", "\x19\x0b\x1b[A\x0c|"},
        {"a marked block stays, as with typing", "a[bc|]d", "X", "abcX|d"},
        {"in the middle of a line", "ab|cd", "1\n2", "ab1\n2|cd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.before);
        AllTypingAids();
        Paste(c.pasted);
        EXPECT_EQ(Marked(), c.after);
        EXPECT_TRUE(editor->Modified);
    }
    Load("ab|cd");
    Input({kbIns});  // overwrite mode: a paste still inserts
    Paste("XY");
    EXPECT_EQ(Marked(), "abXY|cd");
    EXPECT_TRUE(Script.Asked.empty());
}

// Undo takes back the paste alone: the typing just before it at the same place stays.
TEST_F(EditorPasteTest, ThePasteIsOneUndoStep)
{
    Load("|");
    AllTypingAids();
    Input({"ab"});
    Paste("  x\n  y\n");
    EXPECT_EQ(Marked(), "ab  x\n  y\n|");
    Input({kbCtrlZ});
    EXPECT_EQ(Marked(), "ab|");
    // Over a selection's end: the undo gives back the text as it was.
    Load("a[b|]c");
    Paste("123");
    Input({kbCtrlZ});
    EXPECT_EQ(Marked(), "ab|c");
}

// What does not fit is refused whole with the memory message, the text unchanged and the
// edit before it still undoable; what just fits is taken.
TEST_F(EditorPasteTest, APasteThatDoesNotFitIsRefusedWhole)
{
    Open(TRect(0, 0, 40, 10), 64);
    Load("|");
    Input({"ab"});
    Paste(std::string(63, 'x'));
    EXPECT_EQ(Script.Asked, std::vector<int>{dkOutOfMemory});
    EXPECT_EQ(Marked(), "ab|");
    Input({kbCtrlZ});
    EXPECT_EQ(Marked(), "|");

    Open(TRect(0, 0, 40, 10));
    Load("|");
    Script.Asked.clear();
    PasteDirectly(std::string(FixedTestCapacity + 1, 'x'));  // one byte beyond the array: refused whole
    EXPECT_EQ(Script.Asked, std::vector<int>{dkOutOfMemory});
    EXPECT_EQ(editor->TextLength, 0u);
    PasteDirectly(std::string(FixedTestCapacity, 'x'));
    EXPECT_EQ(editor->TextLength, FixedTestCapacity);
    EXPECT_EQ(Script.Asked.size(), 1u);
}

// A paste ends at its end mark; a typed key, a command or a click that comes before it
// (its end mark lost) ends it first. A prefix key typed before the paste is forgotten.
TEST_F(EditorPasteTest, WhatEndsAPaste)
{
    Load("|");
    Input({TEvent::Message(evCommand, cmPasteStart), TEvent::Key('a'), TEvent::Key('b'), In("c")});
    EXPECT_EQ(Marked(), "abc|");
    Input({TEvent::Message(evCommand, cmPasteStart), TEvent::Key('d'), CommandIn(cmEdLineStart)});
    EXPECT_EQ(Marked(), "|abcd");
    Input({TEvent::Message(evCommand, cmPasteStart), TEvent::Key('e'),
           TEvent::Mouse(evMouseDown, Cell(3, 0)), TEvent::Mouse(evMouseUp, Cell(3, 0), 0)});
    EXPECT_EQ(Marked(), "eab|cd");

    Load("|");
    Input({kbCtrlK});
    Paste("x");
    Input({"b"});  // not Ctrl-K B
    EXPECT_EQ(Marked(), "xb|");
    EXPECT_FALSE(editor->BlockMarking);
}

// The wheel scrolls the view under the pointer by three lines, the cursor staying where it
// is; the next key brings the cursor back into view.
TEST_F(EditorPasteTest, WheelScrollsTheViewNotTheCursor)
{
    std::string text = "|";
    for (int i = 1; i <= 60; ++i) text += "Zeile " + std::to_string(i) + "\n";
    Load(text);
    const TPoint cursor = editor->CursorPos;
    screen.Backend.PushWheel(Cell(5, 5), mwDown);
    Pump(*app);
    EXPECT_EQ(editor->ScrollPos.Y, 3);
    EXPECT_EQ(EditorRow(0, 8), "Zeile 4 ");
    EXPECT_EQ(editor->CursorPos, cursor);
    for (int i = 0; i < 30; ++i) screen.Backend.PushWheel(Cell(5, 5), mwDown);
    Pump(*app);
    EXPECT_EQ(editor->ScrollPos.Y, 61 - editor->Size.Y);
    screen.Backend.PushWheel(Cell(5, 5), mwUp);
    Pump(*app);
    EXPECT_EQ(editor->ScrollPos.Y, 58 - editor->Size.Y);
    EXPECT_EQ(editor->CursorPos, cursor);
    Input({kbDown});
    EXPECT_EQ(editor->CursorPos.Y, 1);
    EXPECT_LE(editor->ScrollPos.Y, 1);

    // Over a window behind the active one, the wheel scrolls that one and selects nothing.
    TTextEditor* back = editor;
    Open(TRect(40, 0, 80, 10));
    Load("|eins\nzwei\n");
    screen.Backend.PushWheel(back->MakeGlobal({2, 15}), mwDown);
    Pump(*app);
    EXPECT_EQ(back->ScrollPos.Y, 3);
    EXPECT_TRUE(editor->GetState(sfSelected));
    EXPECT_EQ(editor->ScrollPos.Y, 0);
}

}  // namespace
