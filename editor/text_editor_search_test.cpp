// Find, replace and go-to, driven through the editor's keys (Ctrl-Q F, Ctrl-Q A, Ctrl-L)
// and the go-to command, with the dialogs answered by a script.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "editor/editor_commands.h"
#include "editor/editor_dialog_records.h"
#include "editor/editor_flags.h"
#include "editor/search_globals.h"
#include "editor/testing/editor_script.h"

namespace {

using namespace editor_script;

// The key sequences the tests type; each opens its dialog through the editor's keys, and the
// answer comes from the script given to Run.
const std::vector<In> kFind = {kbCtrlQ, "f"};
const std::vector<In> kReplace = {kbCtrlQ, "a"};
const std::vector<In> kAgain = {kbCtrlL};

// All the editor, screen, loading, marking and dialog-script helpers come from ScriptedEditorTest;
// this fixture adds nothing.
class SearchTest : public ScriptedEditorTest {};

// ---- finding

TEST_F(SearchTest, FindRules)
{
    // Before and After are in marked form: | is the cursor and the brackets enclose the selection,
    // which ends at the cursor.
    struct Case {
        const char* Name;
        const char* Before;
        const char* Find;
        uint16_t Options;
        const char* After;  // unchanged when nothing is found
    };
    const uint16_t words = efWholeWords;
    // In these cases the search starts at the cursor's offset, so an occurrence that begins before
    // the cursor is passed over. The line-end case searches for CR LF: those are the bytes the
    // buffer holds for a line end that Marked shows as \n.
    const std::vector<Case> cases = {
        {"ab finds AB", "x|yAB", "ab", 0, "xy[AB|]"},
        {"AB finds ab", "|ab", "AB", 0, "[ab|]"},
        {"with case only the same case", "|AB ab", "ab", efMatchCase, "AB [ab|]"},
        {"\x84 does not find \x8E", "|\x8E", "\x84", 0, "|\x8E"},
        {"\x84 finds \x84", "|\x8E\x84", "\x84", 0, "\x8E[\x84|]"},
        {"only letters fold: @ does not find `", "|`@", "@", 0, "`[@|]"},
        {"only letters fold: ` does not find @", "|@`", "`", 0, "@[`|]"},
        {"part of a word without the whole-word rule", "|Hund und Katze", "und", 0, "H[und|] und Katze"},
        {"whole words skip Hund", "|Hund und Katze", "und", words, "Hund [und|] Katze"},
        {"parentheses are word characters", "|(und)", "und", words, "|(und)"},
        {"a whole word at both ends of the text", "|und", "und", words, "[und|]"},
        {"a rejected occurrence is searched on by one byte", "|undund und", "und", words, "undund [und|]"},
        {"the word before the cursor counts as the byte before", "Hund|und", "und", words, "Hund|und"},
        {"an occurrence at the cursor is found", "ab|cd", "cd", 0, "ab[cd|]"},
        {"inside an occurrence it is not found", "ab|cabc", "abc", 0, "abc[abc|]"},
        {"the search never wraps to the start", "abc|", "abc", 0, "abc|"},
        {"across a line end", "|ab\ncd", "b\r\nc", 0, "a[b\nc|]d"},
        {"nothing found leaves the selection", "a[b|]c", "zz", 0, "a[b|]c"},
        {"an empty search text is never found", "|abc", "", 0, "|abc"},
        {"a text shorter than the search text", "|ab", "abc", 0, "|ab"},
    };
    // Each case reloads the text and clears Script.Asked, so the list of dialogs checked belongs
    // to this case alone.
    for (const Case& c : cases) {
        Load(c.Before);
        Script.Asked.clear();
        Run({FindAnswer(c.Find, c.Options)}, kFind);
        // A case counts as found exactly when After differs from Before; every hit selects text
        // and so changes the marked string, for example "|ab" becoming "[ab|]".
        const bool found = std::string(c.After) != c.Before;
        EXPECT_EQ(Marked(), c.After) << c.Name;
        // A miss in a plain search asks dkSearchFailed after the find dialog; a hit asks nothing
        // more.
        const std::vector<int> asked = found ? std::vector<int>{dkFind} : std::vector<int>{dkFind, dkSearchFailed};
        EXPECT_EQ(Script.Asked, asked) << c.Name;
    }
}

TEST_F(SearchTest, FindDialogShowsAndTakesTheSharedSettings)
{
    SearchText = "alt";
    // The preset includes efReplacing, so the test can show that the find dialog's record receives
    // it and that its answer loses it.
    EditorFlags = efConfirmReplace | efReplacing | efBackupFiles;
    Load("|neu alt neu");
    // The callback first checks that the record shows the shared text and flags, then overwrites
    // both as a user would.
    TAnswer shown = {dkFind, cmOK, [](void* info) {
                         auto* rec = static_cast<TFindDialogRec*>(info);
                         EXPECT_STREQ(rec->Find, "alt");
                         const uint16_t options = rec->Options;
                         EXPECT_EQ(options, efConfirmReplace | efReplacing | efBackupFiles);
                         CopyField(rec->Find, sizeof rec->Find, "neu");
                         // efReplaceAll and efReplacing come back from the dialog, but FindDialog
                         // masks out efReplacing; RunSearchReplace then runs a plain search that
                         // stops at the first hit.
                         rec->Options = efMatchCase | efReplaceAll | efReplacing | efBackupFiles;
                     }};
    Run({shown}, kFind);
    EXPECT_EQ(Marked(), "[neu|] alt neu");
    EXPECT_EQ(SearchText, "neu");
    // A find is no replacement, whatever the record says; the other bits are kept.
    EXPECT_EQ(EditorFlags, efMatchCase | efReplaceAll | efBackupFiles);
    EXPECT_EQ(Script.Asked, std::vector<int>{dkFind});

    // Cancel changes nothing and searches nothing.
    Run({FindAnswer("alt", 0, cmCancel)}, kFind);
    // The cancelled dialog returned before anything was copied back, so both the selection and the
    // shared settings stay as the previous find left them.
    EXPECT_EQ(Marked(), "[neu|] alt neu");
    EXPECT_EQ(SearchText, "neu");
    EXPECT_EQ(EditorFlags, efMatchCase | efReplaceAll | efBackupFiles);

    // An 80-character search text fills the record's field exactly.
    const std::string longest(MaxSearchTextLength, 'q');
    // The text is as long as the search text can be; the record must still hold all of it.
    SearchText = longest;
    // The dialog is cancelled, so only the filling of the record is checked.
    TAnswer full = {dkFind, cmCancel, [&longest](void* info) {
                        EXPECT_EQ(std::string(static_cast<TFindDialogRec*>(info)->Find), longest);
                    }};
    Run({full}, kFind);
}

TEST_F(SearchTest, CtrlLFindsTheNextOccurrenceInAnyEditor)
{
    Load("|und und und");
    Run({FindAnswer("und", 0)}, kFind);
    EXPECT_EQ(Marked(), "[und|] und und");
    // Ctrl-L repeats the search from the cursor, which stands at the end of the selected
    // occurrence, so the next occurrence is found.
    Input(kAgain);
    EXPECT_EQ(Marked(), "und [und|] und");
    Input(kAgain);
    EXPECT_EQ(Marked(), "und und [und|]");
    Script.Asked.clear();
    // The cursor now stands at the text end, so FindNext fails at once; the selection stays and
    // only the failure message is asked.
    Input(kAgain);
    EXPECT_EQ(Marked(), "und und [und|]");
    EXPECT_EQ(Script.Asked, std::vector<int>{dkSearchFailed});

    // The search settings are shared: Ctrl-L in another window repeats the search there.
    TTextEditor* first = editor;
    // SearchText and EditorFlags are shared, so the new window needs no dialog before Ctrl-L.
    Open(TRect(10, 5, 70, 20));
    Load("|kein und");
    Input(kAgain);
    EXPECT_EQ(Marked(), "kein [und|]");
    // Searching in the second editor leaves the first one's selection as it was.
    EXPECT_EQ(editor_script::Marked(first), "und und [und|]");
}

TEST_F(SearchTest, TheFoundTextIsShownSelectedAndCentredWhenItWasOutOfView)
{
    // 21 rows of view; the target lies on line 60.
    std::string text;
    for (int i = 0; i < 100; ++i) text += (i == 60 ? "hier Ziel" : "Zeile " + std::to_string(i)) + "\n";
    Load("|" + text);
    // Without efMatchCase, "ziel" and "Ziel" both fold to "ZIEL" and so match.
    Run({FindAnswer("ziel", 0)}, kFind);
    EXPECT_EQ(editor->CursorPos.Y, 60);
    // The hit lay outside the view, so the cursor's line is centred: half the view height above
    // it.
    EXPECT_EQ(editor->ScrollPos.Y, 60 - editor->Size.Y / 2);
    const int row = 60 - editor->ScrollPos.Y;
    EXPECT_EQ(EditorRow(row, 9), "hier Ziel");
    // Column 4 is the blank before the hit and stays normal; columns 5 to 8 hold "Ziel" and are
    // selected.
    EXPECT_EQ(EditorAttr(4, row), kNormalText);
    for (int x = 5; x < 9; ++x) EXPECT_EQ(EditorAttr(x, row), kSelectedText) << x;

    // A find inside the view does not scroll.
    Load("|a\nb\nc ziel");
    Run({FindAnswer("ziel", 0)}, kFind);
    // The hit already lies in the view, so the scroll position stays at 0.
    EXPECT_EQ(editor->ScrollPos.Y, 0);
    // Row 2 reads "c ziel"; column 2 is the first byte of the hit.
    EXPECT_EQ(EditorAttr(2, 2), kSelectedText);
}

// ---- replacing

TEST_F(SearchTest, ReplaceAllWithoutConfirmationGoesToTheEndSilently)
{
    struct Case {
        const char* Name;
        const char* Before;
        const char* Find;
        const char* Replacement;
        uint16_t Options;
        const char* After;
    };
    const uint16_t all = efReplaceAll;
    // Each next search starts behind the text just inserted, so "a" replaced by "aa" never finds
    // its own output and the loop ends.
    const std::vector<Case> cases = {
        {"from the cursor to the end", "a|a b a\na", "a", "XY", all, "aXY b XY\nXY|"},
        {"a by aa terminates", "|a a a", "a", "aa", all, "aa aa aa|"},
        {"by nothing", "|xaxa", "a", "", all, "xx|"},
        {"whole words only", "|und Hund und", "und", "oder", all | efWholeWords, "oder Hund oder|"},
        {"case-blind", "|Ab aB", "ab", "c", all, "c c|"},
        {"nothing to replace is silent too", "|xyz", "a", "b", all, "|xyz"},
    };
    for (const Case& c : cases) {
        Load(c.Before);
        Script.Asked.clear();
        Run({ReplaceAnswer(c.Find, c.Replacement, c.Options)}, kReplace);
        EXPECT_EQ(Marked(), c.After) << c.Name;
        // Replace-all stays silent, even when nothing at all is found: only the replace dialog was
        // asked.
        EXPECT_EQ(Script.Asked, std::vector<int>{dkReplace}) << c.Name;
        EXPECT_EQ(ReplacementText, c.Replacement) << c.Name;
        // ReplaceDialog adds efReplacing to whatever options the dialog returned.
        EXPECT_EQ(EditorFlags, c.Options | efReplacing) << c.Name;
    }
    // Replacing all is one undo step: undo takes back every replacement, the first
    // occurrence selected; redo makes them all again.
    Load("|a a");
    Run({ReplaceAnswer("a", "bb", all)}, kReplace);
    // Ctrl-Z takes back the whole group that RunSearchReplace opened around the replacements.
    Input({kbCtrlZ});
    EXPECT_EQ(Marked(), "[a|] a");
    // Ctrl-W redoes the group.
    Input({kbCtrlW});
    EXPECT_EQ(Marked(), "bb [bb|]");
}

TEST_F(SearchTest, ConfirmationYesReplacesNoSkipsAbbruchStops)
{
    Load("|a a a a a");
    // While each question is open, the occurrence is on the screen, selected, and the
    // position given is the cursor's cell behind it.
    std::vector<std::string> shown;
    // Runs for every question, while the prompt is open and before the script's answer is used.
    Script.OnAsk = [this, &shown](int kind, void* info) {
        if (kind != dkReplacePrompt) return;
        const TPoint at = *static_cast<TPoint*>(info);
        // The prompt position is the screen cell of the cursor, which stands just behind the
        // occurrence.
        EXPECT_EQ(at, Cell(editor->CursorPos.X, editor->CursorPos.Y));
        EXPECT_EQ(ScreenAttr(at.X - 1, at.Y), kSelectedText);
        EXPECT_EQ(ScreenAttr(at.X, at.Y), kNormalText);
        // Records the first 13 cells of row 0 as they stand at each question.
        shown.push_back(EditorRow(0, 13));
    };
    // Trace: Yes replaces the "a" at 0, No skips the one at 3, Yes replaces the one at 5, and
    // Cancel at the one at 8 ends the loop, which leaves that occurrence selected.
    Run({ReplaceAnswer("a", "BB", efConfirmReplace | efReplaceAll), PromptAnswer(cmYes), PromptAnswer(cmNo),
         PromptAnswer(cmYes), PromptAnswer(cmCancel)},
        kReplace);
    EXPECT_EQ(Marked(), "BB a BB [a|] a");
    // The second and third rows are the same, because the No changed nothing.
    EXPECT_EQ(shown, (std::vector<std::string>{"a a a a a    ", "BB a a a a   ", "BB a a a a   ",
                                               "BB a BB a a  "}));
    EXPECT_EQ(Script.Asked, (std::vector<int>{dkReplace, dkReplacePrompt, dkReplacePrompt, dkReplacePrompt,
                                              dkReplacePrompt}));
    ASSERT_EQ(Script.PromptPositions.size(), 4u);
    // The first question comes behind the "a" at column 0; the fourth comes behind the "a" at
    // column 8 of "BB a BB a a".
    EXPECT_EQ(Script.PromptPositions[0], Cell(1, 0));
    EXPECT_EQ(Script.PromptPositions[3], Cell(9, 0));

    // Answering every question to the end: no message when nothing more is found.
    Load("|a a");
    Script.Asked.clear();
    Run({ReplaceAnswer("a", "c", efConfirmReplace | efReplaceAll), PromptAnswer(cmNo), PromptAnswer(cmYes)},
        kReplace);
    // After the Yes, FindNext fails; efReplaceAll and efReplacing are both set, so no failure
    // message follows.
    EXPECT_EQ(Marked(), "a c|");
    EXPECT_EQ(Script.Asked, (std::vector<int>{dkReplace, dkReplacePrompt, dkReplacePrompt}));
}

TEST_F(SearchTest, WithoutReplaceAllEachCommandReplacesOneAndCtrlLTheNext)
{
    Load("|a a");
    Run({ReplaceAnswer("a", "b", 0)}, kReplace);
    // Without efReplaceAll, the loop runs once: one replacement, with the cursor behind it.
    EXPECT_EQ(Marked(), "b| a");
    // EditorFlags still holds efReplacing, so Ctrl-L replaces the next occurrence as well.
    Input(kAgain);
    EXPECT_EQ(Marked(), "b b|");
    Script.Asked.clear();
    Input(kAgain);
    EXPECT_EQ(Script.Asked, std::vector<int>{dkSearchFailed});

    // With confirmation, No leaves the occurrence selected and Ctrl-L asks for the next.
    Load("|a a");
    // No skips the occurrence; without efReplaceAll, the loop then ends with the occurrence still
    // selected.
    Run({ReplaceAnswer("a", "b", efConfirmReplace), PromptAnswer(cmNo)}, kReplace);
    EXPECT_EQ(Marked(), "[a|] a");
    // The search starts from the cursor behind the skipped "a" and finds the second one; Yes
    // replaces it.
    Run({PromptAnswer(cmYes)}, kAgain);
    EXPECT_EQ(Marked(), "a b|");
    // A replacement cancelled in its dialog changes nothing.
    Run({ReplaceAnswer("a", "zzz", efReplaceAll, cmCancel)}, kReplace);
    EXPECT_EQ(Marked(), "a b|");
    // ReplaceDialog returned before storing the record's texts, so the earlier replacement text
    // stays.
    EXPECT_EQ(ReplacementText, "b");
}

TEST_F(SearchTest, WordWrapRefusesAReplacementThatEndsRightOfTheMargin)
{
    // Margin 10: "ab" ends in column 9, so "abcdef" would end in column 13.
    Load("|1234567 ab\nab");
    editor->WordWrap = true;
    editor->RightMargin = 10;
    // Trace: the first "ab" leaves the cursor at X 10 and grows by 4 bytes, and 10 < 4 + 10
    // refuses it; the second leaves the cursor at X 2, and 10 < 6 does not.
    Run({ReplaceAnswer("ab", "abcdef", efReplaceAll)}, kReplace);
    EXPECT_EQ(Marked(), "1234567 ab\nabcdef|");
    // A refusal is reported once per occurrence; replace-all then goes on and ends silently.
    EXPECT_EQ(Script.Asked, (std::vector<int>{dkReplace, dkReplaceRefused}));

    // One at a time, the refused occurrence stays selected.
    Load("|1234567 ab\nab");
    editor->WordWrap = true;
    editor->RightMargin = 10;
    Script.Asked.clear();
    // Without efReplaceAll, the refusal ends the loop, so the second "ab" is never reached.
    Run({ReplaceAnswer("ab", "abcdef", 0)}, kReplace);
    EXPECT_EQ(Marked(), "1234567 [ab|]\nab");
    EXPECT_EQ(Script.Asked, (std::vector<int>{dkReplace, dkReplaceRefused}));

    // A cursor that ends at the margin is allowed; without word wrap any length is.
    Load("|123456 ab");
    editor->WordWrap = true;
    editor->RightMargin = 10;
    // The cursor stands at X 9 and growth is 1; 10 < 10 is false, so the replacement is made and
    // ends at the margin.
    Run({ReplaceAnswer("ab", "abc", 0)}, kReplace);
    EXPECT_EQ(Marked(), "123456 abc|");
    Load("|1234567 ab");
    Run({ReplaceAnswer("ab", "abcdef", 0)}, kReplace);
    EXPECT_EQ(Marked(), "1234567 abcdef|");
}

TEST_F(SearchTest, AReplacementThatDoesNotFitIsReportedAndTheLoopGoesOn)
{
    Open(TRect(0, 0, 80, 23), BufferStep);
    // 4,093 bytes: the first replacement (3 bytes more, 1 kept for undo) just fits.
    Load("|" + std::string(BufferStep - 9, 'x') + " a a a");
    Run({ReplaceAnswer("a", "bbb", efReplaceAll)}, kReplace);
    // Only the first replacement went in, which leaves the text one byte below the capacity given
    // to Open.
    EXPECT_EQ(editor->TextLength, BufferStep - 1);
    // Each of the other two occurrences asks the memory message once, and the loop goes on after
    // each one.
    EXPECT_EQ(Script.Asked, (std::vector<int>{dkReplace, dkOutOfMemory, dkOutOfMemory}));
    const std::string text = Marked();
    EXPECT_EQ(text.substr(text.size() - 9), " bbb a a|") << "the occurrences that did not fit stay";
}

// Replace-all on random texts against a plain string model of the rules: case folding of
// a-z only, the whole-word test on both neighbours, each search starting behind the last
// replacement, nothing before the cursor touched.
TEST_F(SearchTest, ReplaceAllAgreesWithAModel)
{
    // A fixed seed makes every run draw the same rounds, so the failing round number can be
    // reproduced.
    std::mt19937 rng(20240611);
    // The alphabet mixes case pairs, blanks, parentheses, CR, LF and two bytes from 0x80 up;
    // pick(6) draws only from its first six bytes.
    const std::string alphabet = "aAbB (x)\r\n\x84\x8E";
    auto pick = [&](std::size_t range) { return alphabet[rng() % range]; };
    // Folds the way FoldCase does: only a to z.
    auto fold = [](char c, bool matchCase) {
        return !matchCase && c >= 'a' && c <= 'z' ? static_cast<char>(c - 0x20) : c;
    };
    for (int round = 0; round < 1000; ++round) {
        std::string text;
        for (int i = static_cast<int>(rng() % 60); i > 0; --i) text += pick(alphabet.size());
        std::string find;
        std::string replacement;
        // The search text is 1 to 3 bytes long, never empty; the replacement is 0 to 3 bytes long.
        for (int i = 1 + static_cast<int>(rng() % 3); i > 0; --i) find += pick(6);
        for (int i = static_cast<int>(rng() % 4); i > 0; --i) replacement += pick(6);
        const bool matchCase = rng() % 2 != 0;
        const bool wholeWords = rng() % 2 != 0;
        auto cursor = static_cast<uint32_t>(rng() % (text.size() + 1));
        // A cursor between CR and LF is moved back onto the CR, so it never splits a line end.
        if (cursor > 0 && cursor < text.size() && text[cursor - 1] == '\r' && text[cursor] == '\n') --cursor;

        std::string model = text;
        for (std::size_t from = cursor;;) {
            std::size_t at = std::string::npos;
            // The loop stops at the first position that matches, including the whole-word test.
            for (std::size_t i = from; at == std::string::npos && i + find.size() <= model.size(); ++i) {
                bool equal = true;
                for (std::size_t j = 0; equal && j < find.size(); ++j)
                    equal = fold(model[i + j], matchCase) == fold(find[j], matchCase);
                // Uses the editor's own IsWordChar, so the model and the editor agree on what a
                // word character is.
                const auto word = [&](std::size_t k) { return IsWordChar(static_cast<uint8_t>(model[k])); };
                if (equal && wholeWords && ((i > 0 && word(i - 1)) || (i + find.size() < model.size() && word(i + find.size()))))
                    equal = false;
                if (equal) at = i;
            }
            if (at == std::string::npos) break;
            model.replace(at, find.size(), replacement);
            // The model's next search starts behind the replacement, as the editor's cursor does;
            // with an empty replacement it starts at the same offset.
            from = at + replacement.size();
        }

        // LoadText takes the text without markers; the cursor is then placed with an empty
        // selection at the chosen offset.
        LoadText(editor, text);
        editor->SelectRange(cursor, cursor, false);
        SearchText = find;
        ReplacementText = replacement;
        EditorFlags = static_cast<uint16_t>(efReplacing | efReplaceAll | (matchCase ? efMatchCase : 0) |
                                            (wholeWords ? efWholeWords : 0));
        // The dialog is skipped: the shared settings set above drive the loop directly.
        editor->RunSearchReplace();
        std::string result;
        // Reads the result back one byte at a time through CharAt.
        for (uint32_t p = 0; p < editor->TextLength; ++p) result += static_cast<char>(editor->CharAt(p));
        ASSERT_EQ(result, model) << "round " << round;
        // Without efConfirmReplace and with word wrap off, replace-all must ask nothing at all.
        ASSERT_TRUE(Script.Asked.empty()) << "round " << round;
    }
}

// ---- go-to

TEST_F(SearchTest, GotoLineAndColumn)
{
    struct Case {
        const char* Name;
        const char* Line;
        const char* Column;
        const char* After;
    };
    const char* const text = "erste |Zeile\n0123456789\nabcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ\nletzte";
    const std::vector<Case> cases = {
        {"line and column", "2", "4", "erste Zeile\n012|3456789\nabcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ\nletzte"},
        {"line 0 is line 1", "0", "1", "|erste Zeile\n0123456789\nabcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ\nletzte"},
        {"an empty line field is line 1", "", "3", "er|ste Zeile\n0123456789\nabcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ\nletzte"},
        {"not a number is 1", "4x", "-7", "|erste Zeile\n0123456789\nabcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ\nletzte"},
        {"blanks around a number are ignored", " 4 ", " 2", "erste Zeile\n0123456789\nabcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ\nl|etzte"},
        {"beyond the last line goes to the text end", "99999", "7", "erste Zeile\n0123456789\nabcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ\nletzte|"},
        // From column 7 (1-based) to line 2, column 50: the line has 10 characters, its
        // line end counts as one step, and the steps go on into the next line.
        {"the column is counted in character steps", "2", "50", "erste Zeile\n0123456789\nabcdefghijklmnopqrstuvwxyzABCDEFGHIJKL|MNOPQRSTUVWXYZ\nletzte"},
        {"the column beyond the text end stops there", "4", "99999", "erste Zeile\n0123456789\nabcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ\nletzte|"},
    };
    // Each case starts again from the same text and cursor.
    for (const Case& c : cases) {
        Load(text);
        Run({GotoAnswer(c.Line, c.Column)}, {CommandIn(cmGotoLine)});
        EXPECT_EQ(Marked(), c.After) << c.Name;
    }
    // Column 50 from column 1 of another line: the 0-based column 38 of the next line.
    Load("|erste Zeile\n0123456789\nabcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    Run({GotoAnswer("2", "50")}, {CommandIn(cmGotoLine)});
    // Trace: dx is 49; the steps are 10 across "0123456789", one over its line end, and 38 into
    // the third line.
    EXPECT_EQ(editor->CursorPos, (TPoint{38, 2}));

    // Steps to the left cross line ends back: from column 13 into a line of 2 characters,
    // then 12 steps back.
    Load("abcdefghijkl|m\nab\nxyz");
    Run({GotoAnswer("2", "1")}, {CommandIn(cmGotoLine)});
    // Trace: dx is -12; the line move leaves the cursor at the end of "ab", then 2 steps reach
    // that line's start, 1 crosses the line end, and 9 more reach column 4.
    EXPECT_EQ(Marked(), "abcd|efghijklm\nab\nxyz");

    // The steps count bytes, not columns: a TAB is one step.
    Load("|x\n\tabcdefghij");
    Run({GotoAnswer("2", "10")}, {CommandIn(cmGotoLine)});
    EXPECT_EQ(Marked(), "x\n\tabcdefgh|ij");
    // Nine steps pass the TAB and eight letters; CursorPos.X counts display columns, where the TAB
    // spans to column 8, so the result is 16.
    EXPECT_EQ(editor->CursorPos, (TPoint{16, 1}));
}

TEST_F(SearchTest, GotoDialogShowsThePositionAndCentresTheLine)
{
    std::string text;
    for (int i = 0; i < 100; ++i) text += "Zeile " + std::to_string(i) + "\n";
    Load(text);
    editor->SelectRange(editor->MoveLines(0, 2) + 3, editor->MoveLines(0, 2) + 3, false);
    TAnswer shown = {dkGotoLine, cmOK, [](void* info) {
                         auto* rec = static_cast<TGotoLineRec*>(info);
                         EXPECT_STREQ(rec->Line, "3");
                         EXPECT_STREQ(rec->Column, "4");
                         // Only the line is changed; the column field keeps "4".
                         CopyField(rec->Line, sizeof rec->Line, "71");
                     }};
    Run({shown}, {CommandIn(cmGotoLine)});
    EXPECT_EQ(editor->CursorPos, (TPoint{3, 70}));
    // A go-to always centres the line, whether or not it was in view.
    EXPECT_EQ(editor->ScrollPos.Y, 70 - editor->Size.Y / 2);
    EXPECT_EQ(EditorRow(editor->Size.Y / 2, 8), "Zeile 70");

    // Only OK moves.
    Run({GotoAnswer("1", "1", cmCancel)}, {CommandIn(cmGotoLine)});
    EXPECT_EQ(editor->CursorPos, (TPoint{3, 70}));
}

// Line and column numbers of every length go into the dialog and come back from it.
TEST_F(SearchTest, GotoTakesNumbersOfEveryLength)
{
    // The capacity is large enough for the million-byte line below.
    Open(TRect(0, 0, 80, 23), 2000000);
    std::string text;
    for (int i = 0; i < 123455; ++i) text += "\n";
    Load(text + "ab" + std::string(1000000, 'x') + "|");
    TAnswer shown = {dkGotoLine, cmOK, [](void* info) {
                         auto* rec = static_cast<TGotoLineRec*>(info);
                         EXPECT_STREQ(rec->Line, "123456");
                         EXPECT_STREQ(rec->Column, "1000003");
                         CopyField(rec->Line, sizeof rec->Line, "123456");
                         CopyField(rec->Column, sizeof rec->Column, "2");
                     }};
    Run({shown}, {CommandIn(cmGotoLine)});
    EXPECT_EQ(editor->CursorPos, (TPoint{1, 123455}));
    Run({GotoAnswer("100000", "2", cmOK)}, {CommandIn(cmGotoLine)});
    // dx is 0 because the cursor already stands at X 1, so on the empty line the cursor stays at
    // column 0.
    EXPECT_EQ(editor->CursorPos, (TPoint{0, 99999}));  // an empty line: no column 2
}

}  // namespace
