#pragma once
// Saves every global of the editor library when constructed and puts each back when
// destroyed, so that what one test sets (flags, hooks, the clipboard and its hook, the
// search texts, the mirrors of the settings) never reaches the next. Every fixture of an
// editor test holds one as its first member. Test code only (klxeditor_testing).
#include <cstdint>
#include <string>

#include "editor/editor_dialog_hook.h"
#include "editor/editor_globals.h"
#include "editor/file_text_editor.h"

class TTextEditor;

class TEditorGlobalsGuard {
public:
    TEditorGlobalsGuard();
    ~TEditorGlobalsGuard();
    TEditorGlobalsGuard(const TEditorGlobalsGuard&) = delete;
    TEditorGlobalsGuard& operator=(const TEditorGlobalsGuard&) = delete;

private:
    uint16_t editorFlags_;
    TEditorDialog dialogHook_;
    TEditorOpenFile openFileHook_;
    TTextEditor* clipboard_;
    bool lastAutoIndent_;
    bool lastWordWrap_;
    bool umlautConversion_;
    bool quoteColoring_;
    TClipboardCopied clipboardCopiedHook_;
    std::string searchText_;
    std::string replacementText_;
    uint64_t undoMemoryLimit_;
    TTextForm newTextForm_;
};
