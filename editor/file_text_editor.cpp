#include "editor/file_text_editor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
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
#include "framework/views/group.h"
#include "platform/file_lock.h"
#include "platform/printer.h"

TEditorOpenFile EditorOpenFileHook = nullptr;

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

bool ReadAll(int fd, uint8_t* to, uint32_t count)
{
    uint32_t done = 0;
    while (done < count) {
        const ssize_t n = ::read(fd, to + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;  // an error, or the file became shorter
        done += static_cast<uint32_t>(n);
    }
    return true;
}

}  // namespace

TFileTextEditor::TFileTextEditor(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar,
                                 TPositionIndicator* indicator, const std::string& fileName)
    : TTextEditor(bounds, hScrollBar, vScrollBar, indicator, 0, TBufferInit::Deferred)
{
    InitBuffer();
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
    Modified = true;
    recoveredFrom_ = save.File;
    RequestUpdate(ufCursor);
    return true;
}

bool TFileTextEditor::ReadText(const std::string& name, bool createMissing)
{
    // The old text goes first, so that the array can take the file whatever it held.
    ResetText(0);
    const int fd = createMissing     ? OpenForLoading(Cp850ToUtf8(name))
                   : name != FileName ? OpenEmergencySave(name)
                                      : ::open(Cp850ToUtf8(name).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        Tell(dkReadError, name);
        return false;
    }
    bool ok = false;
    uint32_t size = 0;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        Tell(dkReadError, name);
    } else if (st.st_size > static_cast<off_t>(MaxFileSizeForMemory)) {
        EditorDialogHook(dkOutOfMemory, nullptr);
    } else if (st.st_size > static_cast<off_t>(MaxLoadableFileSize)) {
        EditorDialogHook(dkFileTooLarge, nullptr);
    } else {
        size = static_cast<uint32_t>(st.st_size);
        if (!ResizeBuffer(size)) {
            EditorDialogHook(dkOutOfMemory, nullptr);
        } else if (!ReadAll(fd, Buffer + Capacity - size, size)) {
            Tell(dkReadError, name);
        } else {
            ok = true;
        }
    }
    ::close(fd);
    ResetText(ok ? size : 0);
    if (ok && name == FileName) RememberDiskState(st);
    return ok;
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
    if (disk_.Name.empty() || disk_.Name != FileName || ::stat(Cp850ToUtf8(FileName).c_str(), &st) != 0) return false;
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
    if (::stat(Cp850ToUtf8(name).c_str(), &st) == 0 && Tell(dkOverwrite, name) != cmYes) return false;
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
    if (ChangedOnDisk() && Tell(dkChangedOnDisk, FileName) != cmYes) return false;
    // Written in place where replacing the file would cut its hard links or is not
    // allowed: the user's file matters more here than an all-or-nothing replacement.
    const TFileWriteResult result =
        WriteTextTo(FileName, {.Backup = (EditorFlags & efBackupFiles) != 0, .InPlace = true});
    // Backup failures only inform: the text was saved all the same.
    if (result.BackupDeleteFailed) EditorDialogHook(dkBackupDeleteFailed, nullptr);
    if (result.BackupFailed) EditorDialogHook(dkBackupFailed, nullptr);
    if (result.Ok()) {
        Modified = false;
        RequestUpdate(ufCursor);
        // The emergency save this text came from has served its purpose, and so has the
        // rescue copy.
        if (!recoveredFrom_.empty() && recoveredFrom_ != rescue_.Name()) ::unlink(Cp850ToUtf8(recoveredFrom_).c_str());
        rescue_.Remove();
        recoveredFrom_.clear();
        struct stat st;
        if (::stat(Cp850ToUtf8(FileName).c_str(), &st) == 0) RememberDiskState(st);
        return true;
    }
    Tell(result.Failure == TFileWriteFailure::WriteFailed ? dkWriteError : dkCreateError, FileName);
    return false;
}

TFileWriteResult TFileTextEditor::WriteTextTo(const std::string& path, TFileWriteOptions options) const
{
    return WriteFileSafely(path, {TextBeforeGap(), TextAfterGap()}, options);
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
    const TCommandSet fileCommands{cmFileSave, cmFileSaveAs, cmFileSaveClose};
    if ((State & sfActive) != 0)
        EnableCommands(fileCommands);
    else
        DisableCommands(fileCommands);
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

// ---- printing and Ctrl-Enter

void TFileTextEditor::PrintText()
{
    std::string bytes;
    bytes.reserve(TextLength + 3);
    bytes.append(TextBeforeGap());
    bytes.append(TextAfterGap());
    bytes += "\x0C\r\n";
    PrintBytes(bytes);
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
