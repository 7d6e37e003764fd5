#pragma once
// Support for the search and formatting tests: an editor in a window on the desktop of an
// application on the headless backend, driven by keys, with an EditorDialogHook that
// answers the editor's dialogs and questions from a script, so no dialog is built.
//
// Texts with markers: "|" is the cursor, "[" and "]" the selection, "\n" the line end
// CR LF. A bare CR shows as "<CR>", a bare LF as "<LF>". Test files only; header-only.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "editor/editor_dialog_hook.h"
#include "editor/editor_dialog_records.h"
#include "editor/editor_flags.h"
#include "editor/editor_globals.h"
#include "editor/search_globals.h"
#include "editor/marked_text_test_support.h"
#include "editor/text_editor.h"
#include "framework/core/commands.h"
#include "framework/core/screen.h"
#include "framework/testing/app_fixture.h"
#include "framework/views/desktop.h"
#include "framework/views/window.h"

// Points print as (x, y) in failure messages.
inline void PrintTo(const TPoint& p, std::ostream* os) { *os << "(" << p.X << ", " << p.Y << ")"; }

namespace editor_script {

using ::Blanks;
using ::CommandIn;
using ::In;
using ::Marked;
using ::ParseMarked;
using ::Repeat;
using ::TMarkedText;

// ---- the scripted hook

// One scripted reply to a dialog or question: the kind expected, how to fill the record
// (may be empty) and the command returned.
struct TAnswer {
    int Kind;
    uint16_t Command;
    std::function<void(void* info)> Fill;
};

// Plain messages are answered cmOK without a script entry; dialogs and questions take the
// next entry of the script.
inline bool IsMessageKind(int kind)
{
    switch (kind) {
    case dkFind:
    case dkReplace:
    case dkReplacePrompt:
    case dkGotoLine:
    case dkCharCode:
    case dkRightMargin: return false;
    default: return true;
    }
}

struct TDialogScript {
    std::deque<TAnswer> Answers;
    std::vector<int> Asked;               // every kind asked, in order
    std::vector<TPoint> PromptPositions;  // the info of each dkReplacePrompt
    // Called before each reply (for a look at the screen while the question is open).
    std::function<void(int kind, void* info)> OnAsk;
};

inline TDialogScript Script;

inline uint16_t ScriptedDialog(int kind, void* info)
{
    Script.Asked.push_back(kind);
    if (kind == dkReplacePrompt && info != nullptr) Script.PromptPositions.push_back(*static_cast<TPoint*>(info));
    if (Script.OnAsk) Script.OnAsk(kind, info);
    if (IsMessageKind(kind)) return cmOK;
    if (Script.Answers.empty()) {
        ADD_FAILURE() << "unscripted dialog kind " << kind;
        return cmCancel;
    }
    TAnswer a = Script.Answers.front();
    Script.Answers.pop_front();
    if (a.Kind != kind) {
        ADD_FAILURE() << "dialog kind " << kind << " asked where the script expected " << a.Kind;
        return cmCancel;
    }
    if (a.Fill) a.Fill(info);
    return a.Command;
}

inline void CopyField(char* field, std::size_t size, std::string_view text)
{
    const std::size_t n = std::min(text.size(), size - 1);
    std::memcpy(field, text.data(), n);
    field[n] = '\0';
}

inline TAnswer FindAnswer(std::string_view text, uint16_t options, uint16_t command = cmOK)
{
    const std::string t(text);
    return {dkFind, command, [t, options](void* info) {
                auto* rec = static_cast<TFindDialogRec*>(info);
                CopyField(rec->Find, sizeof rec->Find, t);
                rec->Options = options;
            }};
}

inline TAnswer ReplaceAnswer(std::string_view find, std::string_view replacement, uint16_t options,
                             uint16_t command = cmOK)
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

inline TAnswer PromptAnswer(uint16_t command) { return {dkReplacePrompt, command, nullptr}; }

inline TAnswer GotoAnswer(std::string_view line, std::string_view column, uint16_t command = cmOK)
{
    const std::string l(line);
    const std::string c(column);
    return {dkGotoLine, command, [l, c](void* info) {
                auto* rec = static_cast<TGotoLineRec*>(info);
                CopyField(rec->Line, sizeof rec->Line, l);
                CopyField(rec->Column, sizeof rec->Column, c);
            }};
}

inline TAnswer CharCodeAnswer(std::string_view code, uint16_t command = cmOK)
{
    const std::string c(code);
    return {dkCharCode, command, [c](void* info) {
                auto* rec = static_cast<TCharCodeRec*>(info);
                CopyField(rec->Code, sizeof rec->Code, c);
            }};
}

inline TAnswer MarginAnswer(std::string_view margin, uint16_t command = cmOK)
{
    const std::string m(margin);
    return {dkRightMargin, command, [m](void* info) {
                auto* rec = static_cast<TRightMarginRec*>(info);
                CopyField(rec->Margin, sizeof rec->Margin, m);
            }};
}

// ---- the fixture

// Colours of a blue window's scroller text: normal and selected.
constexpr uint8_t kNormalText = 0x1E;
constexpr uint8_t kSelectedText = 0x71;

class ScriptedEditorTest : public ::testing::Test {
protected:
    TTestScreen screen;
    std::unique_ptr<TApplication> app = std::make_unique<TApplication>();
    TWindow* window = nullptr;
    TTextEditor* editor = nullptr;

    void SetUp() override
    {
        Script = TDialogScript{};
        EditorDialogHook = ScriptedDialog;
        SearchText.clear();
        ReplacementText.clear();
        EditorFlags = efConfirmReplace | efBackupFiles;
        Open(TRect(0, 0, 80, 23));
    }
    void TearDown() override
    {
        EXPECT_TRUE(Script.Answers.empty()) << Script.Answers.size() << " scripted answers left";
        EditorDialogHook = SilentEditorDialog;
        Script = TDialogScript{};
        SearchText.clear();
        ReplacementText.clear();
        EditorFlags = efConfirmReplace | efBackupFiles;
        UmlautConversion = false;
        LastAutoIndent = true;
        LastWordWrap = true;
        app.reset();
    }

    // A window of the given desktop bounds with an editor filling its interior (no scroll
    // bars or indicator: the editor runs without them).
    TTextEditor* Open(TRect bounds, uint32_t capacity = MaxBufferCapacity)
    {
        window = new TWindow(bounds, "Test", 1);
        TRect interior = window->GetExtent();
        interior.Grow(-1, -1);
        editor = new TTextEditor(interior, nullptr, nullptr, nullptr, capacity);
        window->Insert(editor);
        TProgram::DeskTop->Insert(window);
        return editor;
    }

    // A fresh text with markers in the editor, unchanged, in insert mode, with wrap and
    // indentation off and the default margin.
    void Load(std::string_view marked) { Load(editor, marked); }
    static void Load(TTextEditor* ed, std::string_view marked)
    {
        const TMarkedText m = ParseMarked(marked);
        ASSERT_LE(m.Text.size(), ed->Capacity);
        const auto n = static_cast<uint32_t>(m.Text.size());
        if (n > 0) std::memcpy(ed->Buffer + ed->Capacity - n, m.Text.data(), n);
        ed->ResetText(n);
        ed->SelectRange(m.SelStart, m.SelEnd, m.Cursor == m.SelStart && m.SelStart != m.SelEnd);
        ed->AutoIndent = false;
        ed->WordWrap = false;
        ed->RightMargin = DefaultRightMargin;
    }
    std::string Marked() const { return editor_script::Marked(editor); }

    void Input(const std::vector<In>& steps)
    {
        for (const In& in : steps) {
            if (in.IsText)
                screen.Backend.PushText(in.Text);
            else
                screen.Backend.PushEvent(in.Event);
        }
        Pump(*app);
    }
    // Scripts the answers, then sends the keys.
    void Run(std::vector<TAnswer> answers, const std::vector<In>& keys)
    {
        for (TAnswer& a : answers) Script.Answers.push_back(std::move(a));
        Input(keys);
    }

    // The screen position of the editor's cell (x, y) and what is shown there.
    TPoint Cell(int x, int y) const { return editor->MakeGlobal({x, y}); }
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
};

}  // namespace editor_script
