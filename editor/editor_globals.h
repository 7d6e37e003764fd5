#pragma once
// Program-wide state the editors share. The application reads and writes it; the editor
// library never includes the application's headers.

#include <cstdint>
#include <string_view>

class TTextEditor;

// The clipboard editor (the editor of the hidden clipboard window), or nullptr.
extern TTextEditor* Clipboard;
// The auto-indent and word-wrap states of the editor that last handled an event as the
// selected editor; they start with the loaded settings.
extern bool LastAutoIndent;
extern bool LastWordWrap;
// Typed umlauts become two-letter spellings.
extern bool UmlautConversion;
// The colour-layer flag: stored and toggled, without effect on the display.
extern bool QuoteColoring;
// Called with the block (code page 850) that a copy or cut has just put on the clipboard;
// the application installs it to hand the block on to the system clipboard. nullptr:
// nothing is called.
using TClipboardCopied = void (*)(std::string_view block);
extern TClipboardCopied ClipboardCopiedHook;
// The most bytes each text's undo history keeps (KLX.INI UndoSpeicher, in MiB); taken by
// an editor when it is made.
extern uint64_t UndoMemoryLimit;
