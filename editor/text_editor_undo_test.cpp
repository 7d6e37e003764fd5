// Undo and redo in the editor, driven by keys: sequences of edits, each one undo step,
// undone step by step back to the loaded text and redone to the end, with the text, the
// cursor and the selection compared after every step; what ends the redo steps; the
// changes whose undo would not fit; the key and the commands' states.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/editor_commands.h"
#include "editor/editor_dialog_hook.h"
#include "editor/editor_flags.h"
#include "editor/editor_globals.h"
#include "editor/testing/editor_script.h"
#include "framework/core/commands.h"
#include "framework/core/keys.h"

namespace {

using namespace editor_script;

// One undo step of a sequence: the input that makes it and the states after it, after
// undoing it and after redoing it.
struct TStepCase {
    std::vector<In> Keys;
    std::string After;
    std::string Undone;
    std::string Redone;
    std::vector<TAnswer> Answers = {};
    std::string Paste = {};  // sent through the terminal after the keys
};

struct TSequence {
    const char* Name;
    std::string Before;
    std::vector<TStepCase> Steps;
    bool Wrap = false;  // word wrap on at a margin of 10
};

class EditorUndoTest : public ScriptedEditorTest {
protected:
    std::unique_ptr<TTextEditor> clipboard;

    void SetUp() override
    {
        ScriptedEditorTest::SetUp();
        clipboard = std::make_unique<TTextEditor>(TRect(0, 0, 40, 10), nullptr, nullptr, nullptr, 15 * BufferStep);
        clipboard->UndoEnabled = false;
        Clipboard = clipboard.get();
    }
    void TearDown() override
    {
        ScriptedEditorTest::TearDown();
        Clipboard = nullptr;
        clipboard.reset();
    }
    void Step(const TStepCase& s)
    {
        Run(s.Answers, s.Keys);
        if (!s.Paste.empty()) {
            screen.Backend.PushPaste(s.Paste);
            Pump(*app);
        }
    }
    static std::string TextOf(const std::string& marked) { return ParseMarked(marked).Text; }
};

TEST_F(EditorUndoTest, SequencesUndoneStepByStepAndRedone)
{
    const std::vector<TSequence> sequences = {
        {"typing, a move, typing",
         "|ab",
         {{{"xy"}, "xy|ab", "|ab", "[xy|]ab"}, {{kbRight, "z"}, "xyaz|b", "xya|b", "xya[z|]b"}}},
        {"Backspace and Delete at one place are one step",
         "abc|def",
         {{{kbBack, kbDel}, "ab|ef", "ab[cd|]ef", "ab|ef"}, {{kbHome, kbDel}, "|bef", "[a|]bef", "|bef"}}},
        {"overwriting", "a|bcd", {{{kbIns, "XY"}, "aXY|d", "a[bc|]d", "a[XY|]d"}}},
        {"block copy with Ctrl-K K and Ctrl-K C",
         "[ab|]cd",
         {{{kbCtrlK, "k", kbEnd, kbCtrlK, "c"}, "abcdab|", "abcd|", "abcd[ab|]"}}},
        {"block delete with Ctrl-K Y", "a[bc|]d", {{{kbCtrlK, "y"}, "a|d", "a[bc|]d", "a|d"}}},
        {"block move through the clipboard",
         "[ab|]cd",
         {{{kbShiftDel}, "|cd", "[ab|]cd", "|cd"}, {{kbEnd, kbShiftIns}, "cdab|", "cd|", "cd[ab|]"}}},
        {"a block command at the place of the typing before it is a step of its own",
         "ab|cd\nef",
         {{{"x"}, "abx|cd\nef", "ab|cd\nef", "ab[x|]cd\nef"}, {{kbCtrlY}, "|ef", "[abxcd\n|]ef", "|ef"}}},
        {"Ctrl-Y one after another",
         "a\n|b\nc\nd",
         {{{kbCtrlY, kbCtrlY}, "a\n|d", "a\n[b\nc\n|]d", "a\n|d"},
          {{kbLeft, kbRight, kbCtrlY}, "a\n|", "a\n[d|]", "a\n|"}}},
        {"Ctrl-Y one after another over a line whose blanks the blank rule takes",
         "a\n|b\nc  \nd",
         {{{kbCtrlY, kbCtrlY}, "a\n|d", "a\n[b\n|]c  \nd", "a\n|d"}}},
        {"a paste apart from the typing before it",
         "ab|",
         {{{"c"}, "abc|", "ab|", "ab[c|]"}, {{}, "abcx\ny|", "abc|", "abc[x\ny|]", {}, "x\ny"}}},
        {"replacing all",
         "|a b a",
         {{{kbCtrlQ, "a"}, "xy b xy|", "[a|] b a", "xy b [xy|]", {ReplaceAnswer("a", "xy", efReplaceAll)}}}},
        {"typing and the wrap it causes",
         "|",
         {{{"eins zwei d"}, "eins zwei\nd|", "|", "eins zwei[\n|]d"},
          {{"rei"}, "eins zwei\ndrei|", "eins zwei\nd|", "eins zwei\nd[rei|]"}},
         true},
        {"centring", "ab|c", {{{kbCtrlQ, "z"}, Blanks(36) + "abc|", "|abc", "[" + Blanks(36) + "|]abc"}}},
    };
    for (const TSequence& c : sequences) {
        SCOPED_TRACE(c.Name);
        if (editor->Overwrite) editor->ToggleOverwrite();
        Load(c.Before);
        editor->WordWrap = c.Wrap;
        editor->RightMargin = c.Wrap ? 10 : DefaultRightMargin;
        std::vector<std::string> states = {Marked()};
        for (const TStepCase& s : c.Steps) {
            Step(s);
            ASSERT_EQ(Marked(), s.After);
            states.push_back(Marked());
        }
        if (editor->Overwrite) editor->ToggleOverwrite();
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            for (size_t k = c.Steps.size(); k-- > 0;) {
                SCOPED_TRACE("undo of step " + std::to_string(k + 1));
                Input({kbCtrlZ});
                EXPECT_EQ(TextOf(Marked()), TextOf(states[k]));
                EXPECT_EQ(Marked(), c.Steps[k].Undone);
            }
            EXPECT_FALSE(editor->Modified);
            Input({kbCtrlZ});  // nothing older
            EXPECT_EQ(Marked(), c.Steps[0].Undone);
            for (size_t k = 0; k < c.Steps.size(); ++k) {
                SCOPED_TRACE("redo of step " + std::to_string(k + 1));
                Input({kbCtrlW});
                EXPECT_EQ(TextOf(Marked()), TextOf(states[k + 1]));
                EXPECT_EQ(Marked(), c.Steps[k].Redone);
                EXPECT_TRUE(editor->Modified);
            }
            Input({kbCtrlW});  // nothing more
            EXPECT_EQ(Marked(), c.Steps.back().Redone);
        }
    }
}

// Undo and redo bring the place of the change into view.
TEST_F(EditorUndoTest, TheViewFollowsTheChange)
{
    Load("|" + Repeat("Zeile\n", 100));
    Input({"x", kbCtrlPgDn});
    EXPECT_GT(editor->ScrollPos.Y, 50);
    Input({kbCtrlZ});
    EXPECT_EQ(Marked(), "|" + Repeat("Zeile\n", 100));
    EXPECT_EQ(editor->ScrollPos.Y, 0);
    Input({kbCtrlPgDn, kbCtrlW});
    EXPECT_EQ(editor->ScrollPos.Y, 0);
    EXPECT_EQ(editor->CursorPos.Y, 0);
}

TEST_F(EditorUndoTest, ANewChangeEndsTheRedoStepsAndTheCommandsFollow)
{
    Load("|");
    Input({"ab", kbLeft, "c"});
    EXPECT_EQ(Marked(), "ac|b");
    EXPECT_TRUE(editor->CanUndo());
    EXPECT_FALSE(editor->CanRedo());
    Input({kbCtrlZ, kbCtrlZ});
    EXPECT_EQ(Marked(), "|");
    EXPECT_FALSE(editor->CanUndo());
    EXPECT_TRUE(editor->CanRedo());
    Input({kbCtrlW});
    EXPECT_EQ(Marked(), "[ab|]");
    Input({"x"});  // typing never deletes a block: a new change, the undone "c" is gone
    EXPECT_EQ(Marked(), "abx|");
    EXPECT_FALSE(editor->CanRedo());
    Input({kbCtrlW});
    EXPECT_EQ(Marked(), "abx|");
    Input({kbCtrlZ, kbCtrlZ, kbCtrlZ});
    EXPECT_EQ(Marked(), "|");
    // An undo that restores a line with trailing blanks keeps them: the blank rule's
    // trimming would be a change that ends the redo steps.
    Load("ab|");
    Input({"  ", kbLeft});  // the move takes the blanks
    EXPECT_EQ(Marked(), "ab|");
    Input({kbCtrlZ});
    EXPECT_EQ(Marked(), "ab[  |]");
    EXPECT_TRUE(editor->CanRedo());
    Input({kbCtrlZ});
    EXPECT_EQ(Marked(), "ab|");
}

// A change whose undo the history cannot keep is asked about before it runs: Nein keeps
// the text, Ja makes it and empties the history. The oldest steps go to make room.
TEST_F(EditorUndoTest, WhatTheHistoryCannotKeepIsAskedAbout)
{
    Load("|" + Repeat("x", 300) + "\n" + Repeat("y", 50));
    editor->SetUndoLimit(200);
    const std::string all = Repeat("x", 300) + "\n" + Repeat("y", 50);
    Input({kbDel, kbDel});
    Script.Answers.push_back({dkUndoImpossible, cmNo, nullptr});
    Input({kbCtrlY});  // 298 bytes and their line end
    EXPECT_EQ(Script.Asked, std::vector<int>{dkUndoImpossible});
    EXPECT_EQ(Marked(), "|" + Repeat("x", 298) + "\n" + Repeat("y", 50));
    Input({kbCtrlZ});  // the two deletions before are still there to undo
    EXPECT_EQ(Marked(), "[xx|]" + all.substr(2));

    Script.Answers.push_back({dkUndoImpossible, cmYes, nullptr});
    Input({kbCtrlY});
    EXPECT_EQ(Script.Asked, (std::vector<int>{dkUndoImpossible, dkUndoImpossible}));
    EXPECT_EQ(Marked(), "|" + Repeat("y", 50));
    EXPECT_FALSE(editor->CanUndo());
    EXPECT_TRUE(editor->Modified);

    // Three deletions of 40 bytes: the oldest goes so that the newer two fit.
    const std::string a = Repeat("a", 39) + " ";
    const std::string b = Repeat("b", 39) + " ";
    const std::string c = Repeat("c", 39) + " ";
    Load("|" + a + b + c + "d");
    editor->SetUndoLimit(2 * (40 + TUndoHistory::ChangeOverhead) + 10);
    Script.Asked.clear();
    for (int i = 0; i < 3; ++i) Input({kbCtrlT, kbRight, kbLeft});  // the moves end each step
    EXPECT_TRUE(Script.Asked.empty());
    EXPECT_EQ(Marked(), "|d");
    Input({kbCtrlZ, kbCtrlZ, kbCtrlZ});
    EXPECT_EQ(Marked(), "[" + b + "|]" + c + "d");
    EXPECT_FALSE(editor->CanUndo());
    EXPECT_TRUE(editor->Modified);
}

TEST_F(EditorUndoTest, CtrlWIsRedoAndTheCommandsFollowTheHistory)
{
    Load("|");
    EXPECT_FALSE(TView::CommandEnabled(cmUndo));
    EXPECT_FALSE(TView::CommandEnabled(cmRedo));
    Input({"a"});
    EXPECT_TRUE(TView::CommandEnabled(cmUndo));
    EXPECT_FALSE(TView::CommandEnabled(cmRedo));
    Input({CommandIn(cmUndo)});
    EXPECT_FALSE(TView::CommandEnabled(cmUndo));
    EXPECT_TRUE(TView::CommandEnabled(cmRedo));
    Input({CommandIn(cmRedo)});
    EXPECT_EQ(Marked(), "[a|]");
    EXPECT_TRUE(TView::CommandEnabled(cmUndo));
    EXPECT_FALSE(TView::CommandEnabled(cmRedo));
    // Ctrl-W after a prefix is still the prefix's W.
    Input({kbCtrlQ, kbCtrlW});
    EXPECT_TRUE(editor->WordWrap);
}

}  // namespace
