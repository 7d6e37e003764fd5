/*
 * Copies every editor-wide global a test might change, such as flags, hooks, the clipboard, the
 * search texts and the undo limit, when the guard is constructed. It writes each one back when the
 * guard is destroyed, so one test's settings never leak into the next.
 */
#include "editor/testing/editor_globals_guard.h"

#include "editor/editor_flags.h"
#include "editor/editor_globals.h"
#include "editor/search_globals.h"

TEditorGlobalsGuard::TEditorGlobalsGuard()
    : editorFlags_(EditorFlags),
      dialogHook_(EditorDialogHook),
      openFileHook_(EditorOpenFileHook),
      clipboard_(Clipboard),
      lastAutoIndent_(LastAutoIndent),
      lastWordWrap_(LastWordWrap),
      umlautConversion_(UmlautConversion),
      quoteColoring_(QuoteColoring),
      clipboardCopiedHook_(ClipboardCopiedHook),
      searchText_(SearchText),
      replacementText_(ReplacementText),
      undoMemoryLimit_(UndoMemoryLimit),
      newTextForm_(NewTextForm)
{
}

// Assigns each saved copy back, including both search strings, so the next test starts from the
// state this one found.
TEditorGlobalsGuard::~TEditorGlobalsGuard()
{
    EditorFlags = editorFlags_;
    EditorDialogHook = dialogHook_;
    EditorOpenFileHook = openFileHook_;
    Clipboard = clipboard_;
    LastAutoIndent = lastAutoIndent_;
    LastWordWrap = lastWordWrap_;
    UmlautConversion = umlautConversion_;
    QuoteColoring = quoteColoring_;
    ClipboardCopiedHook = clipboardCopiedHook_;
    SearchText = searchText_;
    ReplacementText = replacementText_;
    UndoMemoryLimit = undoMemoryLimit_;
    NewTextForm = newTextForm_;
}
