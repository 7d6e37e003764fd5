/*
 * Runs the scripted editor tests: SetUp routes EditorDialogHook to ScriptedDialog and opens a
 * window with an editor on the desktop, and Run queues answers in the shared Script, then feeds
 * keys to the headless backend and pumps the application. ScriptedDialog logs every kind it is
 * asked, answers plain messages cmOK, and takes the next TAnswer for dialogs and questions. A
 * missing or mismatched answer fails the test. The answer builders keep their texts in lambdas
 * that fill the dialog records, and TearDown fails the test when answers are left over.
 */
#include "editor/testing/editor_script.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "editor/editor_dialog_hook.h"
#include "editor/editor_dialog_records.h"
#include "editor/editor_flags.h"
#include "editor/search_globals.h"
#include "framework/core/commands.h"
#include "framework/views/desktop.h"

void PrintTo(const TPoint& p, std::ostream* os) { *os << "(" << p.X << ", " << p.Y << ")"; }

namespace editor_script {

// Shared by ScriptedDialog and the fixture, and reset in both SetUp and TearDown so no answer or
// log reaches the next test.
TDialogScript Script;

namespace {

// Only the kinds listed here take a script entry; any other kind, including one added later, is
// answered cmOK without one.
bool IsMessageKind(int kind)
{
    switch (kind) {
    case dkFind:
    case dkReplace:
    case dkReplacePrompt:
    case dkGotoLine:
    case dkCharCode:
    case dkRightMargin:
    case dkUndoImpossible:
    case dkOverwrite:
    case dkWriteBlock:
    case dkReadFile:
    case dkSetMarker:
    case dkGotoMarker: return false;
    default: return true;
    }
}

}  // namespace

// size must be at least 1, since size - 1 gives the room for text; with size 4 and "hello" the
// field holds "hel" and a zero at index 3.
void CopyField(char* field, std::size_t size, std::string_view text)
{
    const std::size_t n = std::min(text.size(), size - 1);
    std::memcpy(field, text.data(), n);
    field[n] = '\0';
}

// Asked and PromptPositions are logged before any check, so they also show calls that fail the
// test; OnAsk sees the record before Fill changes it.
uint16_t ScriptedDialog(int kind, void* info)
{
    Script.Asked.push_back(kind);
    // For dkReplacePrompt the info is taken as the TPoint of the match.
    if (kind == dkReplacePrompt && info != nullptr) Script.PromptPositions.push_back(*static_cast<TPoint*>(info));
    if (Script.OnAsk) Script.OnAsk(kind, info);
    // Plain messages are answered before the deque is touched, so they never use up a scripted
    // answer.
    if (IsMessageKind(kind)) return cmOK;
    if (Script.Answers.empty()) {
        ADD_FAILURE() << "unscripted dialog kind " << kind;
        // cmCancel lets the editor back out instead of going on with an unfilled record.
        return cmCancel;
    }
    TAnswer a = Script.Answers.front();
    Script.Answers.pop_front();
    if (a.Kind != kind) {
        ADD_FAILURE() << "dialog kind " << kind << " asked where the script expected " << a.Kind;
        return cmCancel;
    }
    // An empty Fill, as PromptAnswer gives, leaves the record as the editor sent it.
    if (a.Fill) a.Fill(info);
    return a.Command;
}

TAnswer FindAnswer(std::string_view text, uint16_t options, uint16_t command)
{
    const std::string t(text);
    // The lambda holds a std::string copy, since the caller's string_view may be gone when the
    // dialog is asked.
    return {dkFind, command, [t, options](void* info) {
                auto* rec = static_cast<TFindDialogRec*>(info);
                CopyField(rec->Find, sizeof rec->Find, t);
                rec->Options = options;
            }};
}

TAnswer ReplaceAnswer(std::string_view find, std::string_view replacement, uint16_t options, uint16_t command)
{
    const std::string f(find);
    const std::string r(replacement);
    return {dkReplace, command, [f, r, options](void* info) {
                auto* rec = static_cast<TReplaceDialogRec*>(info);
                CopyField(rec->Find, sizeof rec->Find, f);
                CopyField(rec->Replace, sizeof rec->Replace, r);
                rec->Options = options;
            }};
}

TAnswer PromptAnswer(uint16_t command) { return {dkReplacePrompt, command, nullptr}; }

TAnswer GotoAnswer(std::string_view line, std::string_view column, uint16_t command)
{
    const std::string l(line);
    const std::string c(column);
    return {dkGotoLine, command, [l, c](void* info) {
                auto* rec = static_cast<TGotoLineRec*>(info);
                CopyField(rec->Line, sizeof rec->Line, l);
                CopyField(rec->Column, sizeof rec->Column, c);
            }};
}

TAnswer CharCodeAnswer(std::string_view code, uint16_t command)
{
    const std::string c(code);
    return {dkCharCode, command, [c](void* info) {
                auto* rec = static_cast<TCharCodeRec*>(info);
                CopyField(rec->Code, sizeof rec->Code, c);
            }};
}

TAnswer MarginAnswer(std::string_view margin, uint16_t command)
{
    const std::string m(margin);
    return {dkRightMargin, command, [m](void* info) {
                auto* rec = static_cast<TRightMarginRec*>(info);
                CopyField(rec->Margin, sizeof rec->Margin, m);
            }};
}

// The script is cleared before the hook is installed, the search texts are emptied, and
// efConfirmReplace makes replacing ask dkReplacePrompt.
void ScriptedEditorTest::SetUp()
{
    Script = TDialogScript{};
    EditorDialogHook = ScriptedDialog;
    SearchText.clear();
    ReplacementText.clear();
    EditorFlags = efConfirmReplace | efBackupFiles;
    Open(TRect(0, 0, 80, 23));
}

void ScriptedEditorTest::TearDown()
{
    // Answers left over mean the editor asked fewer dialogs than the test scripted.
    EXPECT_TRUE(Script.Answers.empty()) << Script.Answers.size() << " scripted answers left";
    Script = TDialogScript{};
    app.reset();
}

// Grow(-1, -1) keeps the window's frame free: for the default bounds 0, 0, 80, 23 the extent
// shrinks to 1, 1, 79, 22, which makes a 78 by 21 editor.
TTextEditor* ScriptedEditorTest::Open(TRect bounds, uint32_t capacity)
{
    window = new TWindow(bounds, "Test", 1);
    TRect interior = window->GetExtent();
    interior.Grow(-1, -1);
    editor = new TTextEditor(interior, nullptr, nullptr, nullptr, capacity);
    window->Insert(editor);
    TProgram::DeskTop->Insert(window);
    return editor;
}

// These fields belong to the editor rather than to its text, so they are set again after each
// load.
void ScriptedEditorTest::Load(TTextEditor* ed, std::string_view marked)
{
    LoadMarked(ed, marked);
    ed->AutoIndent = false;
    ed->WordWrap = false;
    ed->RightMargin = DefaultRightMargin;
}

// All steps are queued before the single Pump, so the application handles them in order in one
// run.
void Feed(TTestScreen& screen, TApplication& app, const std::vector<In>& steps)
{
    for (const In& in : steps) {
        if (in.IsText)
            screen.Backend.PushText(in.Text);
        else
            screen.Backend.PushEvent(in.Event);
    }
    Pump(app);
}

void ScriptedEditorTest::Input(const std::vector<In>& steps) { Feed(screen, *app, steps); }

void ScriptedEditorTest::Run(std::vector<TAnswer> answers, const std::vector<In>& keys)
{
    // Answers are appended behind any that are still queued.
    for (TAnswer& a : answers) Script.Answers.push_back(std::move(a));
    Input(keys);
}

// Row y of the editor, read off the screen through Cell, which maps editor cells to screen
// positions.
std::string ScriptedEditorTest::EditorRow(int y, int n) const
{
    const TPoint p = Cell(0, y);
    return ScreenText(p.X, p.Y, n);
}

uint8_t ScriptedEditorTest::EditorAttr(int x, int y) const
{
    const TPoint p = Cell(x, y);
    return ScreenAttr(p.X, p.Y);
}

}  // namespace editor_script
