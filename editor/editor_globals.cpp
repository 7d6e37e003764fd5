/*
 * Defines the editor-wide globals and their startup values: no clipboard editor, indent and wrap
 * on, and umlaut conversion and quote colouring off.
 */
#include "editor/editor_globals.h"

#include "editor/undo_history.h"

TTextEditor* Clipboard = nullptr;
bool LastAutoIndent = true;
bool LastWordWrap = true;
bool UmlautConversion = false;
bool QuoteColoring = false;
TClipboardCopied ClipboardCopiedHook = nullptr;
uint64_t UndoMemoryLimit = DefaultUndoMemoryLimit;
