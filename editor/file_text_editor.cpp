#include "editor/file_text_editor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <ctime>

#include "editor/editor_commands.h"
#include "editor/editor_dialog_hook.h"
#include "editor/editor_flags.h"
#include "editor/emergency_save.h"
#include "editor/signal_save.h"
#include "framework/core/command_set.h"
#include "framework/core/cp850.h"
#include "framework/system/directory.h"
#include "framework/system/file_service.h"
#include "framework/system/posix_file.h"
#include "framework/views/group.h"
#include "platform/file_lock.h"
#include "platform/printer.h"

TEditorOpenFile EditorOpenFileHook = nullptr;
TTextForm NewTextForm{TCharset::Utf8, false, TLineEnd::Lf, false};

namespace {

constexpr uint8_t Blank = 0x20;
// The longest name Ctrl-Enter collects.
constexpr size_t MaxWordFileName = 79;

// Bytes that end the file name Ctrl-Enter collects. "/" separates directories on this
// system, so it belongs to the name ("sys/stat.h" is offered whole).
bool EndsFileName(uint8_t c)
{
    switch (c) {
    case '"': case '[': case ']': case '|': case '<': case '>':
    case '+': case '=': case ';': case ',': case Blank:
        return true;
    default:
        return c < 0x15;
    }
}

uint16_t Tell(int kind, const std::string& fileName)
{
    std::string name = fileName;  // the hook may write into what it is given
    return EditorDialogHook(kind, &name);
}

// Opens name for reading; a name that does not exist is first created as an empty file.
// Devices and pipes are opened without waiting, so that fstat can refuse them.
int OpenForLoading(const std::string& name)
{
    int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        // Without O_TRUNC: a file that appeared meanwhile keeps its text.
        const int created = ::open(name.c_str(), O_WRONLY | O_CREAT | O_NOCTTY | O_CLOEXEC, 0666);
        if (created < 0) return -1;
        ::close(created);
        fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    }
    return fd;
}

// The piece of a file read, converted or written at a time.
constexpr size_t kChunk = 256 * 1024;

// Reads the file from its start to its end in chunks, calling take with each; false on a
// read error.
template <typename Take>
bool ReadChunks(int fd, std::string& chunk, Take take)
{
    if (::lseek(fd, 0, SEEK_SET) != 0) return false;
    chunk.resize(kChunk);
    return ReadAll(fd, chunk, [&take](std::string_view piece) { return take(piece) ? 0 : ECANCELED; }) == 0;
}

// Reads the file's size bytes into to; false on a read error or when the file is no longer
// that long (it changed since its size was taken).
// Reads the file from its start into to, which has room for size bytes: 1 when it held
// exactly that many, 0 when it held another number (it grows or shrinks, or it is a file
// of /proc that tells no size), -1 on a read error.
int ReadWhole(int fd, uint8_t* to, uint64_t size)
{
    if (::lseek(fd, 0, SEEK_SET) != 0) return -1;
    uint64_t done = 0;
    for (;;) {
        // One byte more than expected is asked for at the end, to see that nothing follows.
        char extra;
        const bool atEnd = done == size;
        const size_t want = atEnd ? 1 : static_cast<size_t>(std::min<uint64_t>(size - done, 1u << 30));
        const ssize_t n = ReadSome(fd, atEnd ? &extra : reinterpret_cast<char*>(to + done), want);
        if (n < 0) return -1;
        if (n == 0) return atEnd ? 1 : 0;
        if (atEnd) return 0;
        done += static_cast<uint64_t>(n);
    }
}

std::string Hex4(char32_t c)
{
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

}  // namespace

TFileTextEditor::TFileTextEditor(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar,
                                 TPositionIndicator* indicator, const std::string& fileName)
    : TTextEditor(bounds, hScrollBar, vScrollBar, indicator, 0, TBufferInit::Deferred)
{
    InitBuffer();
    Form = NewTextForm;
    RegisterForSignalSave(this);
    if (!fileName.empty()) {
        FileName = FExpand(fileName);
        if (BufferValid) BufferValid = LoadFile();
    }
}

TFileTextEditor::~TFileTextEditor()
{
    UnregisterForSignalSave(this);
    GiveFileLockBack();
}

bool TFileTextEditor::AllocateBuffer()
{
    FreeArray(Buffer);
    Capacity = BufferStep;
    Buffer = NewArray(Capacity);
    return Buffer != nullptr;
}

bool TFileTextEditor::ResizeBuffer(uint32_t newSize) { return GrowingResize(newSize); }

std::string_view TFileTextEditor::TextBeforeGap() const
{
    return {reinterpret_cast<const char*>(Buffer), Buffer != nullptr ? CursorOfs : 0};
}

std::string_view TFileTextEditor::TextAfterGap() const
{
    if (Buffer == nullptr) return {};
    return {reinterpret_cast<const char*>(Buffer) + CursorOfs + GapLength, TextLength - CursorOfs};
}

// ---- files

bool TFileTextEditor::LoadFile()
{
    // Looked for first: creating a missing file would make it older than the file.
    const std::vector<TFoundEmergencySave> saves = FindEmergencySaves(FileName);
    if (!ReadText(FileName, true)) return false;
    TakeFileLock();
    // Several copies (two windows on the file): each is offered, the newest first, until
    // one is taken. None while another program of ours edits the file: the copies may be
    // the ones it keeps up to date.
    for (const TFoundEmergencySave& save : saves)
        if (!changesAllowed_ || OfferEmergencySave(save)) break;
    return true;
}

void TFileTextEditor::TakeFileLock()
{
    GiveFileLockBack();
    changesAllowed_ = true;
    if (FileName.empty() || IsClipboard()) return;
    const TFileLockState state = AcquireFileLock(FileName);
    lockTaken_ = state.Ours;
    changesAllowed_ = state.OtherPid == 0;
}

void TFileTextEditor::GiveFileLockBack()
{
    if (lockTaken_) ReleaseFileLock(FileName);
    lockTaken_ = false;
}

bool TFileTextEditor::ChangeAllowed()
{
    if (ReadOnly) {
        // Told once in an event: a paste or a replacement refuses many changes.
        if (!changeRefused_) EditorDialogHook(dkReadOnlyRefused, nullptr);
        changeRefused_ = true;
        return false;
    }
    rescue_.NoteChange();
    if (changesAllowed_ || FileName.empty()) return true;
    if (changeRefused_) return false;
    const TFileLockState state = lockTaken_ ? TFileLockState{true, 0} : AcquireFileLock(FileName);
    lockTaken_ = state.Ours;
    if (state.OtherPid == 0) return changesAllowed_ = true;  // the other program has ended
    TFileQuestion question{FileName, std::to_string(state.OtherPid)};
    if (EditorDialogHook(dkEditedElsewhere, &question) == cmYes) return changesAllowed_ = true;
    changeRefused_ = true;
    return false;
}

bool TFileTextEditor::OfferEmergencySave(const TFoundEmergencySave& save)
{
    tm local{};
    localtime_r(&save.ModifiedAt.tv_sec, &local);
    char when[64];
    std::snprintf(when, sizeof when, "%02d.%02d.%04d %02d:%02d", local.tm_mday, local.tm_mon + 1,
                  local.tm_year + 1900, local.tm_hour, local.tm_min);
    TFileQuestion question{FileName, when};
    // Taking the saved text is a change: another program editing the file is asked about.
    if (EditorDialogHook(dkEmergencySave, &question) != cmYes || !ChangeAllowed()) return false;
    if (!ReadText(save.File, false)) {
        ReadText(FileName, false);  // the original, as if the question had been declined
        return false;
    }
    MarkUnsaved();
    recoveredFrom_ = save.File;
    RequestUpdate(ufCursor);
    return true;
}

bool TFileTextEditor::LoadFrom(int fd, uint64_t size, const std::string& name, const TTextForm* latin9As,
                               TLoadedText& loaded)
{
    // The file is read once, into the end of the array, and recognised there. The text is
    // decoded in place into the array's front, behind the bytes still to be read by the
    // line ends that grow (TTextDecoder), then moved to the array's end.
    if (!ResizeBuffer(static_cast<uint32_t>(size))) {
        EditorDialogHook(dkOutOfMemory, nullptr);
        return false;
    }
    const int whole = ReadWhole(fd, Buffer + Capacity - size, size);
    if (whole == 0 && !ReadUnsizedFile(fd, name, size)) return false;
    if (whole < 0) {
        Tell(dkReadError, name);
        return false;
    }
    loaded.Scan = ScanForm(std::string_view(reinterpret_cast<const char*>(Buffer + Capacity - size), size));
    loaded.Form = RecogniseForm(loaded.Scan, NewTextForm);
    TCharset readAs = loaded.Form.Charset;
    TTextForm decodeForm = loaded.Form;
    if (latin9As != nullptr) {
        readAs = TCharset::Latin9;
        decodeForm.Bom = false;
        loaded.Form = *latin9As;
        loaded.Form.CharsetOpen = false;
    }
    loaded.Length = DecodedLength(loaded.Scan, readAs, decodeForm);
    if (loaded.Length > MaxTextLength) {
        EditorDialogHook(dkOutOfMemory, nullptr);
        return false;
    }
    TTextDecoder decoder(readAs, decodeForm);
    const uint64_t growth = DecodeGrowth(loaded.Scan, decodeForm);
    if (size + growth <= Capacity) {
        // In place: the output starts growth bytes before the input and never catches up
        // with it (TTextDecoder::Feed); the text then moves to the end of the array.
        char* const array = reinterpret_cast<char*>(Buffer);
        char* const to = array + (Capacity - size - growth);
        char* const end = decoder.Finish(decoder.Feed(std::string_view(array + Capacity - size, size), to));
        loaded.Report = decoder.Report;
        if (static_cast<uint64_t>(end - to) != loaded.Length) {
            Tell(dkReadError, name);
            return false;
        }
        std::memmove(array + Capacity - loaded.Length, to, loaded.Length);
        return true;
    }
    // Too many short lines for the array's spare room (the text grows by more than an
    // eighth): the file's bytes are let go before the larger array is made, and the file
    // is read a second time and decoded chunk by chunk into it.
    if (!ResizeBuffer(0) || !ResizeBuffer(static_cast<uint32_t>(loaded.Length))) {
        EditorDialogHook(dkOutOfMemory, nullptr);
        return false;
    }
    uint8_t* const to = Buffer + Capacity - loaded.Length;
    uint64_t done = 0;
    std::string chunk;
    std::string converted;
    // The converted bytes go into the array; more or fewer than counted means the file
    // changed between the reads.
    auto place = [&]() {
        if (converted.size() > loaded.Length - done) return false;
        std::copy(converted.begin(), converted.end(), to + done);
        done += converted.size();
        converted.clear();
        return true;
    };
    bool ok = ReadChunks(fd, chunk, [&](std::string_view piece) {
        decoder.Feed(piece, converted);
        return place();
    });
    decoder.Finish(converted);
    ok = ok && place() && done == loaded.Length;
    loaded.Report = decoder.Report;
    if (!ok) Tell(dkReadError, name);
    return ok;
}

bool TFileTextEditor::ReadUnsizedFile(int fd, const std::string& name, uint64_t& size)
{
    // Read to its end as it is now, then taken into the array's end as a sized file is.
    std::string bytes;
    std::string chunk;
    bool read = false;
    try {
        read = ReadChunks(fd, chunk, [&](std::string_view piece) {
            bytes.append(piece);
            return bytes.size() <= MaxTextLength;
        });
    } catch (const std::bad_alloc&) {
        EditorDialogHook(dkOutOfMemory, nullptr);
        return false;
    }
    if (!read) {
        if (bytes.size() > MaxTextLength)
            EditorDialogHook(dkOutOfMemory, nullptr);
        else
            Tell(dkReadError, name);
        return false;
    }
    size = bytes.size();
    if (!ResizeBuffer(static_cast<uint32_t>(size))) {
        EditorDialogHook(dkOutOfMemory, nullptr);
        return false;
    }
    std::copy(bytes.begin(), bytes.end(), Buffer + Capacity - size);
    return true;
}

void TFileTextEditor::TakeLoadedFile(const std::string& name, const struct stat& st, const TLoadedText& loaded,
                                     bool ownForm)
{
    RememberDiskState(st);
    Form = loaded.Form;
    ReadOnly = loaded.Report.Replaced > 0;
    MixedLineEndsLoaded = ownForm && MixedLineEnds(loaded.Scan);
    if (MixedLineEndsLoaded) {
        TFileNotice notice{name,
                           std::to_string(loaded.Scan.CrLf) + " CR LF, " + std::to_string(loaded.Scan.BareLf) + " LF",
                           LineEndName(Form.LineEnd)};
        EditorDialogHook(dkMixedLineEnds, &notice);
    }
    if (ReadOnly) {
        TFileNotice notice{name, Hex4(loaded.Report.FirstForeign), std::to_string(loaded.Report.FirstForeignLine)};
        EditorDialogHook(dkForeignCharacters, &notice);
    }
    if (Owner != nullptr) Message(Owner, evBroadcast, cmEdUpdateTitle, nullptr);
}

bool TFileTextEditor::ReadText(const std::string& name, bool createMissing, const TTextForm* latin9As)
{
    // The old text goes first, so that the array can take the file whatever it held.
    ResetText(0);
    const int fd = createMissing     ? OpenForLoading(name)
                   : name != FileName ? OpenEmergencySave(name)
                                      : ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        Tell(dkReadError, name);
        return false;
    }
    bool ok = false;
    TLoadedText loaded;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        Tell(dkReadError, name);
    else if (st.st_size > static_cast<off_t>(MaxTextLength))
        EditorDialogHook(dkOutOfMemory, nullptr);
    else
        ok = LoadFrom(fd, static_cast<uint64_t>(st.st_size), name, latin9As, loaded);
    ::close(fd);
    if (!ResetText(ok ? static_cast<uint32_t>(loaded.Length) : 0)) {
        EditorDialogHook(dkOutOfMemory, nullptr);  // more lines than can be counted
        ok = false;
    }
    // A refused or failed load keeps no array the size of the file.
    if (!ok) ResizeBuffer(0);
    if (ok && name == FileName) TakeLoadedFile(name, st, loaded, latin9As == nullptr);
    return ok;
}

bool TFileTextEditor::ReloadAsLatin9(const TTextForm& form)
{
    if (FileName.empty() || IsClipboard()) return false;
    if (Modified) {
        const uint16_t answer = Tell(dkSaveModified, FileName);
        if (answer == cmCancel || (answer == cmYes && !Save())) return false;
    }
    const TTextForm oldForm = Form;
    if (!ReadText(FileName, false, &form)) {
        Form = oldForm;
        ReadText(FileName, false);  // the file as it was read before
        return false;
    }
    // The text differs from the file's bytes until it is saved in its new form.
    Modified = true;
    RequestUpdate(ufCursor);
    return true;
}

void TFileTextEditor::ChooseForm()
{
    const TTextForm now = SaveForm();
    TFileFormQuestion question{FileName.empty() ? std::string("Unbenannt") : FileName,
                               CharsetName(now) + ", " + LineEndName(now.LineEnd), {}};
    question.Rec.Charset = now.Charset == TCharset::Cp850 ? 2 : now.Bom ? 1 : 0;
    question.Rec.LineEnd = now.LineEnd == TLineEnd::Lf ? 0 : now.LineEnd == TLineEnd::CrLf ? 1 : 2;
    const uint16_t answer = EditorDialogHook(dkFileForm, &question);
    TTextForm chosen;
    chosen.Charset = question.Rec.Charset == 2 ? TCharset::Cp850 : TCharset::Utf8;
    chosen.Bom = question.Rec.Charset == 1;
    chosen.LineEnd = question.Rec.LineEnd == 0 ? TLineEnd::Lf : question.Rec.LineEnd == 1 ? TLineEnd::CrLf : TLineEnd::Cr;
    if (answer == cmYes) {
        ReloadAsLatin9(chosen);
    } else if (answer == cmOK && chosen != now) {
        Form = chosen;
        // The file no longer has the text's form; a text only read is never saved over.
        if (!ReadOnly && !IsClipboard()) Modified = true;
        RequestUpdate(ufCursor);
    }
}

bool TFileTextEditor::TextHasNonAscii() const
{
    for (std::string_view part : {TextBeforeGap(), TextAfterGap()})
        for (const char c : part)
            if (static_cast<uint8_t>(c) >= 0x80) return true;
    return false;
}

TTextForm TFileTextEditor::SaveForm() const
{
    return Form.CharsetOpen ? ResolveOpenCharset(Form, TextHasNonAscii(), NewTextForm) : Form;
}

void TFileTextEditor::RememberDiskState(const struct stat& st)
{
    disk_.Name = FileName;
    disk_.Size = st.st_size;
    disk_.Modified = st.st_mtim;
}

bool TFileTextEditor::ChangedOnDisk() const
{
    struct stat st;
    if (disk_.Name.empty() || disk_.Name != FileName || ::stat(FileName.c_str(), &st) != 0) return false;
    return st.st_size != disk_.Size || st.st_mtim.tv_sec != disk_.Modified.tv_sec ||
           st.st_mtim.tv_nsec != disk_.Modified.tv_nsec;
}

bool TFileTextEditor::Save() { return FileName.empty() ? SaveAs() : SaveFile(); }

bool TFileTextEditor::SaveAs()
{
    std::string name = FileName;
    if (EditorDialogHook(dkSaveAs, &name) == cmCancel || name.empty()) return false;
    name = FExpand(name);
    struct stat st;
    const bool exists = ::stat(name.c_str(), &st) == 0;
    if (ReadOnly) {
        // A text only read never goes over the file it came from, and its replacement
        // glyphs are written only with the user's Ja.
        struct stat own;
        if (exists && ::stat(FileName.c_str(), &own) == 0 && own.st_dev == st.st_dev &&
            own.st_ino == st.st_ino) {
            EditorDialogHook(dkReadOnlyRefused, nullptr);
            return false;
        }
        if (Tell(dkSaveReplaced, name) != cmYes) return false;
    }
    if (exists && Tell(dkOverwrite, name) != cmYes) return false;
    ReadOnly = false;
    GiveFileLockBack();
    FileName = name;
    TakeFileLock();
    if (Owner != nullptr) Message(Owner, evBroadcast, cmEdUpdateTitle, nullptr);
    const bool saved = SaveFile();
    // The clipboard can be written to a file but keeps no name.
    if (IsClipboard()) FileName.clear();
    return saved;
}

bool TFileTextEditor::SaveFile()
{
    if (ReadOnly) {
        EditorDialogHook(dkReadOnlyRefused, nullptr);
        return false;
    }
    if (ChangedOnDisk() && Tell(dkChangedOnDisk, FileName) != cmYes) return false;
    // Written in place where replacing the file would cut its hard links or is not
    // allowed: the user's file matters more here than an all-or-nothing replacement.
    const TTextForm form = SaveForm();
    const TFileWriteResult result =
        WriteTextTo(FileName, {.Backup = (EditorFlags & efBackupFiles) != 0, .InPlace = true});
    // Backup failures only inform: the text was saved all the same.
    if (result.BackupDeleteFailed) EditorDialogHook(dkBackupDeleteFailed, nullptr);
    if (result.BackupFailed) EditorDialogHook(dkBackupFailed, nullptr);
    if (result.Ok()) {
        MarkSaved();
        Form = form;  // a character set still open is decided now
        MixedLineEndsLoaded = false;
        RequestUpdate(ufCursor);
        // The emergency save this text came from has served its purpose, and so has the
        // rescue copy.
        if (!recoveredFrom_.empty() && recoveredFrom_ != rescue_.Name()) ::unlink(recoveredFrom_.c_str());
        rescue_.Remove();
        recoveredFrom_.clear();
        struct stat st;
        if (::stat(FileName.c_str(), &st) == 0) RememberDiskState(st);
        return true;
    }
    Tell(result.Failure == TFileWriteFailure::WriteFailed ? dkWriteError : dkCreateError, FileName);
    return false;
}

TFileWriteResult TFileTextEditor::WriteTextTo(const std::string& path, TFileWriteOptions options) const
{
    const TTextForm form = SaveForm();
    return WriteFileSafely(path, [&](const TFileContentPut& put) { return PutTextInForm(form, {}, put); }, options);
}

int TFileTextEditor::PutTextInForm(const TTextForm& form, std::string_view tail, const TFileContentPut& put) const
{
    // Converted a chunk at a time: the file's bytes are never all in memory beside the text.
    TTextEncoder encoder(form);
    std::string out(TTextEncoder::MaxEncodedSize(kChunk), '\0');
    auto written = [&](const char* end) { return std::string_view(out.data(), static_cast<size_t>(end - out.data())); };
    for (std::string_view part : {TextBeforeGap(), TextAfterGap(), tail}) {
        for (size_t at = 0; at < part.size(); at += kChunk) {
            if (const int err = put(written(encoder.Feed(part.substr(at, kChunk), out.data())))) return err;
        }
    }
    return put(written(encoder.Finish(out.data())));
}

// ---- view

void TFileTextEditor::HandleEvent(TEvent& event)
{
    changeRefused_ = false;  // each event may ask once
    TTextEditor::HandleEvent(event);
    if (event.What != evCommand) return;
    switch (event.Command) {
    case cmFileSave:
        ClearEvent(event);
        Save();
        break;
    case cmFileSaveAs:
        ClearEvent(event);
        SaveAs();
        break;
    case cmFileForm:
        ClearEvent(event);
        ChooseForm();
        break;
    case cmFileSaveClose:
        ClearEvent(event);
        // Posted, not sent: closing destroys the window, and with it this editor, which
        // is still in the middle of its owner's event handling.
        if (Save() && Owner != nullptr) PutEvent(TEvent::Message(evCommand, cmClose, Owner));
        break;
    default:
        break;
    }
}

void TFileTextEditor::UpdateCommandStates()
{
    TTextEditor::UpdateCommandStates();
    const TCommandSet fileCommands{cmFileSave, cmFileSaveAs, cmFileSaveClose, cmEdReadFile, cmFileForm};
    const bool active = (State & sfActive) != 0;
    if (active)
        EnableCommands(fileCommands);
    else
        DisableCommands(fileCommands);
    if (active && CurrentBlock())
        EnableCommands({cmEdWriteBlock});
    else
        DisableCommands({cmEdWriteBlock});
}

bool TFileTextEditor::Valid(uint16_t command)
{
    if (command == cmValid) return BufferValid;
    if (!Modified) return true;
    const uint16_t answer =
        FileName.empty() ? EditorDialogHook(dkSaveUntitled, nullptr) : Tell(dkSaveModified, FileName);
    switch (answer) {
    case cmYes:
        return Save();
    case cmNo:
        Modified = false;
        return true;
    default:
        return false;
    }
}

// ---- Ctrl-K W and Ctrl-K R

void TFileTextEditor::WriteBlock()
{
    const auto block = CurrentBlock();
    if (!block) return;
    std::string name;
    if (EditorDialogHook(dkWriteBlock, &name) == cmCancel || name.empty()) return;
    name = FExpand(name);
    struct stat st;
    if (::stat(name.c_str(), &st) == 0 && Tell(dkOverwrite, name) != cmYes) return;
    const TFileWriteResult result = WriteBytesTo(name, TextBetween(block->first, block->second));
    if (!result.Ok()) Tell(result.Failure == TFileWriteFailure::WriteFailed ? dkWriteError : dkCreateError, name);
}

TFileWriteResult TFileTextEditor::WriteBytesTo(const std::string& path, std::string_view bytes) const
{
    // The block takes the text's form; a character set still open is decided by the block.
    bool nonAscii = false;
    for (const char c : bytes) nonAscii = nonAscii || static_cast<uint8_t>(c) >= 0x80;
    const TTextForm form = Form.CharsetOpen ? ResolveOpenCharset(Form, nonAscii, NewTextForm) : Form;
    return WriteFileSafely(path, {EncodeText(bytes, form)});
}

void TFileTextEditor::ReadFile()
{
    std::string name;
    if (EditorDialogHook(dkReadFile, &name) == cmCancel || name.empty()) return;
    name = FExpand(name);
    const TReadForInsert read = ReadFileForInsert(name);
    if (read.FailureKind == dkOutOfMemory) {
        EditorDialogHook(dkOutOfMemory, nullptr);
        return;
    }
    if (read.FailureKind >= 0) {
        Tell(read.FailureKind, name);
        return;
    }
    if (read.Bytes.empty()) return;
    BeginUndoGroup();
    LockUpdates();
    SelectRange(CursorOfs, CursorOfs, false);  // the selection stays in the text
    if (!InsertChars(read.Bytes, true)) MoveCursorTo(CursorOfs, 0);
    ScrollToCursor(false);
    UnlockUpdates();
    EndUndoGroup();
}

TFileTextEditor::TReadForInsert TFileTextEditor::ReadFileForInsert(const std::string& path) const
{
    TReadForInsert read;
    // Never created, and neither a device nor a pipe is waited for.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        read.FailureKind = dkReadError;
        return read;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        read.FailureKind = dkReadError;
    } else if (st.st_size > static_cast<off_t>(MaxTextLength)) {
        read.FailureKind = dkOutOfMemory;  // larger than any text: not even read
    } else {
        // Into the text's own form in memory, whatever the file's form is: one pass to
        // recognise it, one to convert. A character the text cannot hold refuses the file
        // whole: nothing is lost unseen.
        std::string chunk;
        TFormScanner scanner;
        bool ok = ReadChunks(fd, chunk, [&](std::string_view piece) {
            scanner.Feed(piece);
            return true;
        });
        const TTextForm fileForm = RecogniseForm(scanner.Finish(), NewTextForm);
        TTextDecoder decoder(fileForm.Charset, fileForm);
        ok = ok && ReadChunks(fd, chunk, [&](std::string_view piece) {
                 decoder.Feed(piece, read.Bytes);
                 return decoder.Report.Replaced == 0;
             });
        decoder.Finish(read.Bytes);
        if (!ok || decoder.Report.Replaced > 0) {
            read.FailureKind = decoder.Report.Replaced > 0 ? dkInsertForeign : dkReadError;
            read.Bytes.clear();
        }
    }
    ::close(fd);
    return read;
}

// ---- printing and Ctrl-Enter

void TFileTextEditor::PrintText()
{
    const TTextForm form = SaveForm();
    std::string reason;
    if (!PrintContent([&](const TFileContentPut& put) { return PutTextInForm(form, "\x0C\r\n", put); }, &reason))
        EditorDialogHook(dkPrintFailed, &reason);
}

std::string TFileTextEditor::WordFileName() const
{
    std::string name;
    if (CursorOfs < TextLength && CharAt(CursorOfs) != Blank) {
        for (uint32_t p = CursorOfs; p < TextLength && name.size() < MaxWordFileName && !EndsFileName(CharAt(p)); ++p)
            name += static_cast<char>(CharAt(p));
    }
    const size_t first = name.find_first_not_of(' ');
    if (first == std::string::npos) return "*.*";
    return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

void TFileTextEditor::OpenWordFile()
{
    std::string name = WordFileName();
    if (EditorDialogHook(dkOpenFile, &name) == cmCancel || name.empty()) return;
    if (EditorOpenFileHook != nullptr) EditorOpenFileHook(name);
}
