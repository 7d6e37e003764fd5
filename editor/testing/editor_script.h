#pragma once
// Support for the search and formatting tests: an editor in a window on the desktop of an
// application on the headless backend, driven by keys, with an EditorDialogHook that
// answers the editor's dialogs and questions from a script, so no dialog is built.
// Texts with markers as in marked_text.h. Test code only (klxeditor_testing).
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "editor/testing/editor_globals_guard.h"
#include "editor/testing/marked_text.h"
#include "editor/text_editor.h"
#include "framework/core/commands.h"
#include "framework/testing/app_fixture.h"
#include "framework/views/window.h"

// The fixed capacity of the scripted editors: room for every text the tests write.
constexpr uint32_t FixedTestCapacity = 15 * BufferStep;

// Points print as (x, y) in failure messages.
void PrintTo(const TPoint& p, std::ostream* os);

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
struct TDialogScript {
    std::deque<TAnswer> Answers;
    std::vector<int> Asked;               // every kind asked, in order
    std::vector<TPoint> PromptPositions;  // the info of each dkReplacePrompt
    // Called before each reply (for a look at the screen while the question is open).
    std::function<void(int kind, void* info)> OnAsk;
};

// Copies text into a record's zero-ended field of size bytes, cut to fit.
void CopyField(char* field, std::size_t size, std::string_view text);

// The script ScriptedDialog answers from.
extern TDialogScript Script;

uint16_t ScriptedDialog(int kind, void* info);

TAnswer FindAnswer(std::string_view text, uint16_t options, uint16_t command = cmOK);
TAnswer ReplaceAnswer(std::string_view find, std::string_view replacement, uint16_t options,
                      uint16_t command = cmOK);
TAnswer PromptAnswer(uint16_t command);
TAnswer GotoAnswer(std::string_view line, std::string_view column, uint16_t command = cmOK);
TAnswer CharCodeAnswer(std::string_view code, uint16_t command = cmOK);
TAnswer MarginAnswer(std::string_view margin, uint16_t command = cmOK);

// Puts the steps into the headless backend's input (texts as typed characters) and lets
// app handle them all.
void Feed(TTestScreen& screen, TApplication& app, const std::vector<In>& steps);

// ---- the fixture

// Colours of a blue window's scroller text: normal and selected.
constexpr uint8_t kNormalText = 0x1E;
constexpr uint8_t kSelectedText = 0x71;

class ScriptedEditorTest : public ::testing::Test {
protected:
    TEditorGlobalsGuard globals;
    TTestScreen screen;
    std::unique_ptr<TApplication> app = std::make_unique<TApplication>();
    TWindow* window = nullptr;
    TTextEditor* editor = nullptr;

    void SetUp() override;
    void TearDown() override;

    // A window of the given desktop bounds with an editor filling its interior (no scroll
    // bars or indicator: the editor runs without them) and an array of a fixed capacity.
    TTextEditor* Open(TRect bounds, uint32_t capacity = FixedTestCapacity);

    // A fresh text with markers in the editor, unchanged, in insert mode, with wrap and
    // indentation off and the default margin.
    void Load(std::string_view marked) { Load(editor, marked); }
    static void Load(TTextEditor* ed, std::string_view marked);
    std::string Marked() const { return ::Marked(editor); }

    void Input(const std::vector<In>& steps);
    // Scripts the answers, then sends the keys.
    void Run(std::vector<TAnswer> answers, const std::vector<In>& keys);

    // The screen position of the editor's cell (x, y) and what is shown there.
    TPoint Cell(int x, int y) const { return editor->MakeGlobal({x, y}); }
    std::string EditorRow(int y, int n) const;
    uint8_t EditorAttr(int x, int y) const;
};

}  // namespace editor_script
