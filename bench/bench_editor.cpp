/*
 * Builds one window that fills the desktop, with a text editor inside its frame. Load copies a
 * text to the end of the editor's buffer and makes the editor take it as a loaded file.
 */
#include "bench_editor.h"

#include <cstring>

#include "framework/views/desktop.h"
#include "framework/views/window.h"

TBenchEditor::TBenchEditor()
{
    TRect r = TProgram::DeskTop->GetExtent();
    auto* window = new TWindow(r, "Bench", 1);
    r = window->GetExtent();
    r.Grow(-1, -1);
    editor = new TTextEditor(r, nullptr, nullptr, nullptr, 15 * BufferStep);
    window->Insert(editor);
    TProgram::DeskTop->Insert(window);
}

// The application goes first, while the test screen still exists.
TBenchEditor::~TBenchEditor() { app.reset(); }

void TBenchEditor::Load(const std::string& text)
{
    const auto n = static_cast<uint32_t>(text.size());
    std::memcpy(editor->Buffer + editor->Capacity - n, text.data(), n);
    editor->ResetText(n);
}
