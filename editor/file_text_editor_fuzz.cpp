// Fuzz target: an editor loads a file of any bytes through the conversion of its form and
// must save it unchanged byte for byte (unless the file is mixed or only read); then it
// runs a sequence of editing commands,
// typed characters, pastes through the terminal (their marks around characters without a
// scan code), wheel notches, searches and replacements, undo and redo that the input
// chooses; the buffer's invariants are checked after every step. At the end, undoing every
// step must give back the text as loaded, and redoing every step the text as it ended; the
// edited text is then saved through the conversion.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "editor/editor_commands.h"
#include "editor/editor_flags.h"
#include "editor/editor_globals.h"
#include "editor/file_text_editor.h"
#include "editor/search_globals.h"
#include "framework/core/commands.h"
#include "framework/core/keys.h"

namespace {

constexpr uint16_t kCommands[] = {
    cmCut, cmCopy, cmPaste, cmUndo, cmClear, cmEdPageEnd, cmEdPageStart, cmEdCharLeft, cmEdCharRight,
    cmEdWordLeft, cmEdWordRight, cmEdLineStart, cmEdLineEnd, cmEdLineUp, cmEdLineDown, cmEdPageUp,
    cmEdPageDown, cmEdTextStart, cmEdTextEnd, cmEdNewLine, cmEdBackSpace, cmEdDelChar, cmEdDelWord,
    cmEdDelStart, cmEdDelEnd, cmEdDelLine, cmEdInsMode, cmEdStartSelect, cmEdHideSelect, cmEdIndentMode,
    cmEdInsertDate, cmEdInsertTime, cmEdInsertFormFeed, cmEdCharCode, cmEdInsertEscape, cmEdInsertVersion,
    cmEdOpenWordFile, cmEdInsertBraces, cmEdInsertComment, cmEdInsertPi, cmEdWrapMode, cmEdCenterLine,
    cmEdRightMargin, cmEdUmlautMode, cmEdQuoteColorMode, cmEdInsertRemark, cmFind, cmReplace, cmSearchAgain,
    cmPasteStart, cmPasteEnd, cmRedo};
constexpr size_t kCommandCount = sizeof kCommands / sizeof kCommands[0];

std::string TextOf(const TFileTextEditor& e)
{
    std::string s;
    s.reserve(e.TextLength);
    for (uint32_t p = 0; p < e.TextLength; ++p) s += static_cast<char>(e.CharAt(p));
    return s;
}

void CheckInvariants(const TFileTextEditor& e)
{
    const bool ok = e.TextLength + e.GapLength == e.Capacity && e.SelStart <= e.SelEnd &&
                    e.SelEnd <= e.TextLength && e.CursorOfs <= e.TextLength &&
                    e.UndoDeleted <= e.GapLength && e.ScrollPos.Y >= 0 && e.CursorPos.Y >= 0 &&
                    e.CursorPos.Y < e.Extent.Y;
    if (!ok) __builtin_trap();
}

// The input, byte by byte, with 0 once it is used up.
class TReader {
public:
    TReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool More() const { return at_ < size_; }
    uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::string Bytes(size_t n)
    {
        n = std::min(n, size_ - at_);
        std::string s(reinterpret_cast<const char*>(data_ + at_), n);
        at_ += n;
        return s;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

std::string ReadFile(const std::string& name)
{
    std::string bytes;
    if (FILE* f = std::fopen(name.c_str(), "rb")) {
        char chunk[4096];
        size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.append(chunk, n);
        std::fclose(f);
    }
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // In memory where the system has it: a file on a disk would make every run slow.
    static const std::string path = std::string(::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") +
                                    "/klx-fuzz-editor-" + std::to_string(::getpid()) + ".txt";
    static const std::string copy = path + ".kopie";
    TReader in(data, size);
    // The first two bytes: how long the file is; the rest drives the editor.
    const size_t fileSize = (in.Byte() | in.Byte() << 8) % 4096;
    const std::string file = in.Bytes(fileSize);
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(file.data(), 1, file.size(), f);
        std::fclose(f);
    }
    auto clip = std::make_unique<TFileTextEditor>(TRect(0, 0, 60, 10), nullptr, nullptr, nullptr, "");
    clip->UndoEnabled = false;
    Clipboard = clip.get();
    EditorFlags = 0x0004;
    UmlautConversion = false;
    {
        TFileTextEditor editor(TRect(0, 0, 1 + in.Byte() % 100, 1 + in.Byte() % 40), nullptr, nullptr, nullptr, path);
        if (!editor.BufferValid) __builtin_trap();
        CheckInvariants(editor);
        if (!editor.ReadOnly && !editor.MixedLineEndsLoaded) {
            if (!editor.WriteTextTo(copy, {}).Ok() || ReadFile(copy) != file) __builtin_trap();
        }
        const std::string loaded = TextOf(editor);
        while (in.More()) {
            const uint8_t op = in.Byte();
            TEvent event;
            if (op < 96) {
                event.What = evCommand;
                event.Command = kCommands[op % kCommandCount];
                event.ShiftState = (op & 0x40) != 0 ? kbLeftShift : 0;
                editor.HandleEvent(event);
            } else if (op < 224) {
                event.What = evKeyDown;
                event.KeyCode = in.Byte();  // a typed character, or a control key for the key maps
                if (op & 1) event.KeyCode |= static_cast<uint16_t>(in.Byte()) << 8;
                editor.HandleEvent(event);
            } else if (op < 236) {
                const uint32_t a = (in.Byte() | in.Byte() << 8) % (editor.TextLength + 1);
                const uint32_t b = (in.Byte() | in.Byte() << 8) % (editor.TextLength + 1);
                editor.SelectRange(std::min(a, b), std::max(a, b), op & 1);
            } else if (op < 248) {
                SearchText = in.Bytes(in.Byte() % 8);
                ReplacementText = in.Bytes(in.Byte() % 8);
                EditorFlags = static_cast<uint16_t>((in.Byte() & 0x0F) | efReplacing * (op & 1));
                editor.RunSearchReplace();
                EditorFlags = 0x0004;
            } else if (op < 252) {
                event.What = evMouseWheel;
                event.Wheel = (op & 1) != 0 ? mwUp : mwDown;
                editor.HandleEvent(event);
            } else {
                editor.RightMargin = 10 + in.Byte();
            }
            CheckInvariants(editor);
        }
        const std::string final = TextOf(editor);
        size_t undone = 0;
        for (; editor.CanUndo(); ++undone) {
            if (!editor.Undo()) __builtin_trap();
            CheckInvariants(editor);
        }
        // (Modified may rightly stay: a key of the input can have saved the text.)
        if (TextOf(editor) != loaded) __builtin_trap();
        // As many redos as undos come back to the end (redo steps left by the input's own
        // undos lie beyond it).
        for (size_t i = 0; i < undone; ++i) {
            if (!editor.Redo()) __builtin_trap();
            CheckInvariants(editor);
        }
        if (TextOf(editor) != final) __builtin_trap();
        if (!editor.WriteTextTo(copy, {}).Ok()) __builtin_trap();
    }
    Clipboard = nullptr;
    std::remove(path.c_str());
    std::remove(copy.c_str());
    return 0;
}
