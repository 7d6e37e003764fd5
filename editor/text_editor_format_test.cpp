// Word wrap at the right margin, centring, the right-margin dialog and character codes,
// driven through typed text and the editor's keys (Ctrl-Q Z, Ctrl-Q E, Ctrl-Q N), with
// the dialogs answered by a script.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <string>
#include <vector>

#include "editor/editor_commands.h"
#include "editor/editor_dialog_records.h"
#include "editor/editor_globals.h"
#include "editor/testing/editor_script.h"

namespace {

using namespace editor_script;

// 15 words of four letters with a blank behind each: columns 0 to 74.
const std::string kWords = Repeat("abcd ", 15);
const std::string kWordsTrimmed = kWords.substr(0, kWords.size() - 1);

struct WrapCase {
    std::string Name;
    std::string Before;
    std::string Typed;
    std::string After;
    std::vector<int> Asked;
    bool AutoIndent = false;
};

class FormatTest : public ScriptedEditorTest {
protected:
    // Each case: the text loaded with word wrap on at the default margin, the text typed.
    void RunWrapCases(const std::vector<WrapCase>& cases)
    {
        for (const WrapCase& c : cases) {
            Load(c.Before);
            editor->WordWrap = true;
            editor->AutoIndent = c.AutoIndent;
            Script.Asked.clear();
            Input({c.Typed});
            EXPECT_EQ(Marked(), c.After) << c.Name;
            EXPECT_EQ(Script.Asked, c.Asked) << c.Name;
        }
    }
};

// ---- word wrap

TEST_F(FormatTest, WrapMovesTheWordsPastTheMarginToANewLine)
{
    const std::vector<WrapCase> cases = {
        {"the word that starts left of the margin moves", kWords + "x|", "y", kWordsTrimmed + "\nxy|", {}},
        {"a word starting in column 76 moves alone", kWords + " |", "z", kWordsTrimmed + "\nz|", {}},
        {"typing inside the last word", kWords + "x|yz", "Q", kWordsTrimmed + "\nxQ|yz", {}},
        {"trailing blanks behind the cursor do not move it", kWords + "x|yz   ", "Q", kWordsTrimmed + "\nxQ|yz", {}},
        {"a typed blank goes with the trailing blanks", kWords + "xy|", " ", kWordsTrimmed + "\nxy|", {}},
        {"the new line is indented like the old one", "  " + Repeat("abcd ", 14) + "wxyz|", "q",
         "  " + Repeat("abcd ", 13) + "abcd\n  wxyzq|", {}, true},
        {"without auto-indent it is not", "  " + Repeat("abcd ", 14) + "wxyz|", "q",
         "  " + Repeat("abcd ", 13) + "abcd\nwxyzq|", {}},
        {"a line of blanks breaks at its start", Blanks(77) + "|", " ", "\n|", {}},
        {"typing stays on the new line", kWords + "x|", "yz", kWordsTrimmed + "\nxyz|", {}},
    };
    RunWrapCases(cases);

    // The screen follows: the moved word is on the next row.
    Load(kWords + "x|");
    editor->WordWrap = true;
    Input({"y"});
    EXPECT_EQ(EditorRow(0, 76), kWordsTrimmed + "  ");
    EXPECT_EQ(EditorRow(1, 3), "xy ");
}

TEST_F(FormatTest, WrapRefusals)
{
    const std::string word76(76, 'a');
    const std::vector<WrapCase> cases = {
        // 074: one long word; the typed character is taken back, so the line never
        // grows beyond the margin.
        {"one long word", word76 + "|", "b", word76 + "|", {dkWrapNoBlank}},
        {"one long word, typing on", word76 + "|", "bcd", word76 + "|",
         {dkWrapNoBlank, dkWrapNoBlank, dkWrapNoBlank}},
        {"a blank typed after one long word takes no letter with it", word76 + "|", " ", word76 + "|",
         {dkWrapNoBlank}},
        // 073: the only break would leave the first word or the indentation alone.
        {"after the indentation, with auto-indent", "    " + std::string(72, 'w') + "|", "w",
         "    |" + std::string(73, 'w'), {dkFormatRefused}, true},
        {"after the indentation, without auto-indent", "    " + std::string(72, 'w') + "|", "w",
         "    |" + std::string(73, 'w'), {dkFormatRefused}},
        {"after the first word", "Wort " + std::string(71, 'x') + "|", "x", "Wort |" + std::string(72, 'x'),
         {dkFormatRefused}},
        // Going back word by word never leaves the line: from here it would step into the
        // line above (and, with unsigned offsets, on for ever).
        {"an indentation wider than the margin", "x\n" + Blanks(78) + "a|", "b", "x\n" + Blanks(78) + "|ab",
         {dkFormatRefused}},
    };
    RunWrapCases(cases);
}

TEST_F(FormatTest, WrapOddCases)
{
    // Umlaut conversion inserts both letters at once: one wrap check after them.
    UmlautConversion = true;
    RunWrapCases({{"a converted umlaut", kWords + "x|", "\x84", kWordsTrimmed + "\nxae|", {}}});
    // Refused in one long word, the umlaut is taken back whole: both of its letters.
    const std::string word76(76, 'a');
    RunWrapCases({{"a refused converted umlaut", word76 + "|", "\x94", word76 + "|", {dkWrapNoBlank}}});
    UmlautConversion = false;

    // Next to a full buffer there is no room for a line break: the line stays as it is.
    Open(TRect(0, 0, 80, 23), BufferStep);
    // Lines of dashes up to the last line, counted as loaded (each line end is CR LF).
    const std::size_t fillerBytes = BufferStep - 2 - (kWords.size() + 1);
    std::string filler;
    std::size_t bytes = 0;
    for (; bytes + 80 <= fillerBytes; bytes += 80) filler += std::string(78, '-') + "\n";
    filler += std::string(fillerBytes - bytes - 2, '-') + "\n";
    const std::string before = filler + kWords + "x|";
    ASSERT_EQ(ParseMarked(before).Text.size(), BufferStep - 2);
    RunWrapCases({{"next to a full buffer", before, "y", filler + kWords + "xy|", {}}});
}

// Random typing, Enter and centring in random lines at random margins, with and without
// auto-indent: no step hangs, and the buffer and cursor stay consistent (the cursor never
// between a CR and its LF, line and column as counted from the text).
TEST_F(FormatTest, RandomTypingKeepsTheTextConsistent)
{
    std::mt19937 rng(4711);
    const std::string alphabet = "aaaaabbbcd   \t(x)";
    auto pick = [&] { return std::string(1, alphabet[rng() % alphabet.size()]); };
    for (int round = 0; round < 300; ++round) {
        std::string marked;
        for (int line = static_cast<int>(rng() % 4); line >= 0; --line) {
            for (int i = static_cast<int>(rng() % 120); i > 0; --i) marked += pick();
            if (line > 0) marked += "\n";
        }
        marked.insert(rng() % (marked.size() + 1), "|");
        Load(marked);
        editor->WordWrap = rng() % 4 != 0;
        editor->AutoIndent = rng() % 2 != 0;
        editor->RightMargin = 10 + static_cast<int>(rng() % 70);
        for (int step = 0; step < 60; ++step) {
            switch (rng() % 20) {
            case 0: Input({kbCtrlQ, "z"}); break;
            case 1: Input({kbEnter}); break;
            case 2: Input({kbLeft}); break;
            case 3: Input({kbUp}); break;
            default: Input({pick()}); break;
            }
            const TTextEditor& e = *editor;
            ASSERT_LE(e.SelStart, e.SelEnd);
            ASSERT_LE(e.SelEnd, e.TextLength);
            ASSERT_LE(e.CursorOfs, e.TextLength);
            ASSERT_FALSE(e.CursorOfs > 0 && e.CharAt(e.CursorOfs - 1) == '\r' && e.CharAt(e.CursorOfs) == '\n')
                << marked << " step " << step;
            int lineBreaks = 0;
            int cursorLine = 0;
            for (uint32_t p = 0; p < e.TextLength; ++p) {
                if (e.CharAt(p) != '\r') continue;
                ++lineBreaks;
                if (p < e.CursorOfs) ++cursorLine;
            }
            ASSERT_EQ(e.Extent.Y, lineBreaks + 1) << marked << " step " << step;
            ASSERT_EQ(e.CursorPos.Y, cursorLine) << marked << " step " << step;
            ASSERT_EQ(e.CursorPos.X, e.ColumnOf(e.LineStartOf(e.CursorOfs), e.CursorOfs)) << marked << " step " << step;
        }
    }
}

// ---- centring

TEST_F(FormatTest, CenterLine)
{
    struct Case {
        std::string Name;
        std::string Before;
        std::string After;
        int Margin = DefaultRightMargin;
        std::vector<In> Keys = {kbCtrlQ, "z"};
    };
    const std::string twenty = "zwanzig Zeichen lang";
    const std::string long77(77, 'l');
    const std::vector<Case> cases = {
        {"20 characters get 28 blanks", "zwan|zig Zeichen lang", Blanks(28) + twenty + "|"},
        {"21 characters get 27", "|" + twenty + "e", Blanks(27) + twenty + "e|"},
        {"as long as the margin: none", "|" + std::string(76, 'm'), std::string(76, 'm') + "|"},
        {"an indented line loses its indentation first", "      ab|c", Blanks(36) + "abc|"},
        {"a centred line stays centred", Blanks(28) + "|" + twenty, Blanks(28) + twenty + "|"},
        {"trailing blanks do not count", "abc|   ", Blanks(36) + "abc|"},
        {"longer than the margin: left as it is", long77 + "|", "|" + long77},
        {"indented and too long keeps its indentation", "  " + long77 + "|", "|  " + long77},
        {"an empty line is left alone", "a\n|\nb", "a\n|\nb"},
        {"only the cursor's line", "eins\nzw|ei\ndrei", "eins\n" + Blanks(36) + "zwei|\ndrei"},
        {"a wide margin takes more than 80 blanks", "|abc", Blanks(98) + "abc|", 200},
        {"a narrow one", "|abc", Blanks(3) + "abc|", 10},
        {"Ctrl-Q Shift-Z selects nothing and keeps the text", "  ab|cd", Blanks(36) + "abcd|", DefaultRightMargin,
         {kbCtrlQ, In(0x2C5A, kbLeftShift)}},
        {"a block being marked keeps the text too", "  |abcd", Blanks(36) + "abcd|", DefaultRightMargin,
         {kbCtrlK, "b", kbRight, kbRight, kbCtrlQ, "z"}},
    };
    for (const Case& c : cases) {
        Load(c.Before);
        editor->RightMargin = c.Margin;
        Input(c.Keys);
        EXPECT_EQ(Marked(), c.After) << c.Name;
    }
    EXPECT_TRUE(Script.Asked.empty());

    // On the screen: the text starts in column 28.
    Load("|" + twenty);
    Input({kbCtrlQ, "z"});
    EXPECT_EQ(EditorRow(0, 49), Blanks(28) + twenty + " ");
}

// ---- right margin

TEST_F(FormatTest, RightMarginDialog)
{
    Load("|");
    editor->RightMargin = 50;
    TAnswer shown = {dkRightMargin, cmOK, [](void* info) {
                         auto* rec = static_cast<TRightMarginRec*>(info);
                         EXPECT_STREQ(rec->Margin, "50");
                         CopyField(rec->Margin, sizeof rec->Margin, "5");
                     }};
    Run({shown}, {kbCtrlQ, "e"});
    EXPECT_EQ(editor->RightMargin, DefaultRightMargin);
    EXPECT_EQ(Script.Asked, (std::vector<int>{dkRightMargin, dkMarginTooSmall}));

    struct Case {
        const char* Text;
        int Margin;
        bool Refused;
    };
    const std::vector<Case> cases = {
        {"10", 10, false}, {"512", 512, false}, {" 40", 40, false}, {"9", DefaultRightMargin, true},
        {"513", DefaultRightMargin, true}, {"-20", DefaultRightMargin, true}, {"abc", DefaultRightMargin, true},
        {"", DefaultRightMargin, true},
    };
    for (const Case& c : cases) {
        editor->RightMargin = 50;
        Script.Asked.clear();
        Run({MarginAnswer(c.Text)}, {kbCtrlQ, "e"});
        EXPECT_EQ(editor->RightMargin, c.Margin) << c.Text;
        const std::vector<int> asked =
            c.Refused ? std::vector<int>{dkRightMargin, dkMarginTooSmall} : std::vector<int>{dkRightMargin};
        EXPECT_EQ(Script.Asked, asked) << c.Text;
    }
    editor->RightMargin = 50;
    Run({MarginAnswer("20", cmCancel)}, {kbCtrlQ, "e"});
    EXPECT_EQ(editor->RightMargin, 50);

    // The new margin takes effect at the next wrap.
    Run({MarginAnswer("20")}, {kbCtrlQ, "e"});
    editor->WordWrap = true;
    Input({"eins zwei drei vier fuenf"});
    EXPECT_EQ(Marked(), "eins zwei drei vier\nfuenf|");
}

// ---- character codes

TEST_F(FormatTest, CharacterCodes)
{
    struct Case {
        const char* Code;
        std::string After;  // "x|y" where nothing is inserted
        uint16_t Command = cmOK;
    };
    const std::vector<Case> cases = {
        {"65", "xA|y"},          {"$41", "xA|y"},    {"$4a", "xJ|y"},        {" 66 ", "xB|y"},
        {"255", "x\xFF|y"},      {"$FF", "x\xFF|y"}, {"13", "x<CR>|y"},      {"10", "x<LF>|y"},
        {"256", "x|y"},          {"-1", "x|y"},      {"4x", "x|y"},          {"", "x|y"},
        {"$", "x|y"},            {"$100", "x|y"},    {"1 2", "x|y"},         {"65", "x|y", cmCancel},
    };
    for (const Case& c : cases) {
        Load("x|y");
        Script.Asked.clear();
        Run({CharCodeAnswer(c.Code, c.Command)}, {kbCtrlQ, "n"});
        EXPECT_EQ(Marked(), c.After) << c.Code;
        EXPECT_EQ(Script.Asked, std::vector<int>{dkCharCode}) << c.Code << ": no message";
    }
    // A CR entered by its code ends the line there.
    Load("x|y");
    Run({CharCodeAnswer("13")}, {kbCtrlQ, "n"});
    EXPECT_EQ(editor->Extent.Y, 2);

    // The byte enters unchanged: no umlaut conversion, no word wrap; it replaces a selection.
    UmlautConversion = true;
    Load("x|y");
    Run({CharCodeAnswer("225")}, {kbCtrlQ, "n"});
    EXPECT_EQ(Marked(), "x\xE1|y");
    UmlautConversion = false;
    Load("abcdefghij klmnopqrs|");
    editor->WordWrap = true;
    editor->RightMargin = 10;
    Script.Asked.clear();
    Run({CharCodeAnswer("65")}, {kbCtrlQ, "n"});
    EXPECT_EQ(Marked(), "abcdefghij klmnopqrsA|");
    EXPECT_EQ(Script.Asked, std::vector<int>{dkCharCode});
    Load("a[bc|]d");
    Run({CharCodeAnswer("65")}, {kbCtrlQ, "n"});
    EXPECT_EQ(Marked(), "aA|d");
}

// ---- Ctrl-B B: the paragraph wrapped anew

struct ReflowCase {
    std::string Name;
    std::string Before;
    int Margin;
    std::string After;
};

TEST_F(FormatTest, ReflowWrapsTheParagraphAtTheMargin)
{
    const std::vector<ReflowCase> cases = {
        {"joined and wrapped; the cursor on the empty line after it",
         "|one two three four five six seven eight\nnine ten\n\nnext para", 20,
         "one two three four\nfive six seven eight\nnine ten\n|\nnext para"},
        {"from the cursor's line, not the paragraph's first", "keep this line\n|a b\nc\n", 76, "keep this line\na b c\n|"},
        {"an indented paragraph at the end of the text, no empty line after it",
         "|  aaa bbb ccc ddd eee fff\n  ggg", 14, "  aaa bbb ccc\n  ddd eee fff\n  ggg|"},
        {"the first line indented otherwise than the rest",
         "|    first line words here\n  second and more words to wrap\n", 20,
         "    first line words\n  here second and\n  more words to wrap\n|"},
        {"a single line keeps its indentation on every line", "|   aa bb cc dd", 9, "   aa bb\n   cc dd|"},
        {"a word longer than the margin stands alone", "|ab cdefghijklmnop qr st\n", 10,
         "ab\ncdefghijklmnop\nqr st\n|"},
        {"a first word longer than the margin", "|abcdefghijklmno x", 10, "abcdefghijklmno\nx|"},
        {"a word wider than the margin only with the indentation", "|    abcdefghij x", 10, "    abcdefghij\n    x|"},
        {"TABs in the indentation count to the next stop", "|\tone two three\n\tfour", 20, "\tone two\n\tthree four|"},
        {"a TAB between letters belongs to the word", "|a\tb c", 10, "a\tb\nc|"},
        {"blanks between words shrink to one, line end blanks go", "|a   b  \nc   \n  \nx", 76, "a b c\n|\nx"},
        {"a line of blanks and TABs ends the paragraph", "|a\nb\n \t\nc", 76, "a b\n \t|\nc"},
        {"empty lines at the cursor are passed over", "one\n|\n\ntwo\nthree", 76, "one\n\n\ntwo three|"},
        {"only empty lines follow", "one\n|\n  \n", 76, "one\n\n  \n|"},
        {"an empty text", "|", 76, "|"},
        {"a lone CR ends a line too", "|a<CR>b", 76, "a b|"},
        {"a bare LF is a character of its word", "|a<LF>b c", 4, "a<LF>b\nc|"},
    };
    for (const ReflowCase& c : cases) {
        // "<CR>" and "<LF>" stand for bare bytes; ParseMarked would turn "\n" into CR LF, so
        // a bare LF goes in after parsing.
        std::string before = c.Before;
        for (auto [mark, byte] : {std::pair<std::string, std::string>{"<CR>", "\r"}, {"<LF>", "\x01"}})
            for (size_t p; (p = before.find(mark)) != std::string::npos;) before.replace(p, mark.size(), byte);
        TMarkedText m = ParseMarked(before);
        std::replace(m.Text.begin(), m.Text.end(), '\x01', '\n');
        LoadText(editor, m.Text);
        editor->SelectRange(m.Cursor, m.Cursor, false);
        editor->AutoIndent = false;
        editor->WordWrap = false;
        editor->RightMargin = c.Margin;
        Script.Asked.clear();
        Input({kbCtrlB, "b"});
        EXPECT_EQ(Marked(), c.After) << c.Name;
        EXPECT_TRUE(Script.Asked.empty()) << c.Name;
    }
}

TEST_F(FormatTest, ReflowAgainReflowsTheNextParagraph)
{
    Load("|a b\nc\n\nd\ne");
    editor->RightMargin = 76;
    Input({kbCtrlB, "b", kbCtrlB, kbCtrlB});
    EXPECT_EQ(Marked(), "a b c\n\nd e|");
}

TEST_F(FormatTest, ReflowIsOneUndoStepAndChangesNothingFormattedAlready)
{
    const std::string paragraph = "one two three four five six seven eight\nnine ten  \n";
    Load("|" + paragraph + "\nnext");
    editor->RightMargin = 20;
    Input({kbCtrlB, "b"});
    EXPECT_EQ(Marked(), "one two three four\nfive six seven eight\nnine ten\n|\nnext");
    // One Ctrl-Z brings back the paragraph as it was.
    Input({kbCtrlZ});
    EXPECT_EQ(Marked(), "[" + paragraph + "|]\nnext");
    // Typing before it stays when the reflow is undone, and redo reflows again.
    Load("|" + paragraph + "\nnext");
    editor->RightMargin = 20;
    Input({"X", kbHome, kbCtrlB, "b", kbCtrlZ});
    EXPECT_EQ(ParseMarked(Marked()).Text, ParseMarked("X" + paragraph + "\nnext").Text);
    Input({kbCtrlW});
    EXPECT_EQ(ParseMarked(Marked()).Text, ParseMarked("Xone two three four\nfive six seven eight\nnine ten\n\nnext").Text);

    // A paragraph as it would be wrapped: the cursor moves, the text stays unmodified.
    Load("|one two\nthree\n\nx");
    editor->RightMargin = 10;
    Input({kbCtrlB, "b"});
    EXPECT_EQ(Marked(), "one two\nthree\n|\nx");
    EXPECT_FALSE(editor->Modified);
}

TEST_F(FormatTest, ReflowRefusedForWantOfRoomChangesNothing)
{
    // Each of the 3,000 lines "w\n" gains an indentation of 20 blanks: far beyond the room.
    Open(TRect(0, 0, 80, 23), BufferStep * 2);
    std::string text = "|" + Blanks(20) + "w\n" + Blanks(20);
    for (int i = 0; i < 2000; ++i) text += "w ";
    Load(text);
    editor->RightMargin = 22;
    const std::string before = Marked();
    Input({kbCtrlB, "b"});
    EXPECT_EQ(Marked(), before);
    EXPECT_EQ(Script.Asked, std::vector<int>{dkOutOfMemory});
}

}  // namespace
