#pragma once
// For the editor's benchmarks: an application on the headless backend with one editor
// window filling the desktop, and a way to load a text into the editor.
#include <cstring>
#include <memory>
#include <string>

#include "editor/text_editor.h"
#include "framework/testing/app_fixture.h"
#include "framework/views/desktop.h"
#include "framework/views/window.h"

class TBenchEditor {
public:
    TTestScreen screen;
    std::unique_ptr<TApplication> app = std::make_unique<TApplication>();
    TTextEditor* editor = nullptr;

    TBenchEditor()
    {
        TRect r = TProgram::DeskTop->GetExtent();
        auto* window = new TWindow(r, "Bench", 1);
        r = window->GetExtent();
        r.Grow(-1, -1);
        editor = new TTextEditor(r, nullptr, nullptr, nullptr, MaxBufferCapacity);
        window->Insert(editor);
        TProgram::DeskTop->Insert(window);
    }
    ~TBenchEditor() { app.reset(); }
    TBenchEditor(const TBenchEditor&) = delete;
    TBenchEditor& operator=(const TBenchEditor&) = delete;

    // Puts text into the editor as a loaded file, the cursor at its start.
    void Load(const std::string& text)
    {
        const auto n = static_cast<uint32_t>(text.size());
        std::memcpy(editor->Buffer + editor->Capacity - n, text.data(), n);
        editor->ResetText(n);
    }
};
