#pragma once
// For the editor's benchmarks: an application on the headless backend with one editor
// window filling the desktop, and a way to load a text into the editor.
#include <memory>
#include <string>

#include "editor/text_editor.h"
#include "framework/testing/app_fixture.h"

class TBenchEditor {
public:
    TTestScreen screen;
    std::unique_ptr<TApplication> app = std::make_unique<TApplication>();
    TTextEditor* editor = nullptr;

    TBenchEditor();
    ~TBenchEditor();
    TBenchEditor(const TBenchEditor&) = delete;
    TBenchEditor& operator=(const TBenchEditor&) = delete;

    // Puts text into the editor as a loaded file, the cursor at its start.
    void Load(const std::string& text);
};
