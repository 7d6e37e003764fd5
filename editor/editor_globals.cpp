#include "editor/editor_globals.h"

TTextEditor* Clipboard = nullptr;
bool LastAutoIndent = true;
bool LastWordWrap = true;
bool UmlautConversion = false;
bool QuoteColoring = false;
TClipboardCopied ClipboardCopiedHook = nullptr;
