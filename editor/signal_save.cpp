#include "editor/signal_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string_view>

#include "editor/editor_globals.h"
#include "editor/emergency_save.h"
#include "editor/file_text_editor.h"
#include "framework/core/cp850.h"
#include "platform/file_lock.h"

namespace {

// More windows than this are not kept open by anyone; an editor beyond it is not saved
// from a signal (the normal end at once still saves it).
constexpr size_t kMaxEditors = 512;
std::atomic<const TFileTextEditor*> gEditors[kMaxEditors];

// Noted when an editor registers: the handler may not read the environment through
// anything that allocates.
char gRescueDir[PATH_MAX];  // UTF-8, ending with "/"; empty when there is none
pid_t gPid = 0;

constexpr size_t kPathMax = PATH_MAX * 3;

// A string being built in a fixed array; what does not fit is dropped and marks it.
struct TBuf {
    char* Data;
    size_t Capacity;
    size_t Length = 0;
    bool Overflow = false;

    TBuf(char* data, size_t capacity) : Data(data), Capacity(capacity) { Data[0] = '\0'; }

    void Add(std::string_view s)
    {
        for (char c : s) {
            if (Length + 1 >= Capacity) {
                Overflow = true;
                return;
            }
            Data[Length++] = c;
        }
        Data[Length] = '\0';
    }
    // A code page 850 string in UTF-8.
    void AddCp850(std::string_view cp850)
    {
        for (unsigned char b : cp850) {
            const char32_t c = Cp850ToUnicode(b);
            char u[3];
            size_t n = 0;
            if (c < 0x80) {
                u[n++] = static_cast<char>(c);
            } else if (c < 0x800) {
                u[n++] = static_cast<char>(0xC0 | (c >> 6));
                u[n++] = static_cast<char>(0x80 | (c & 0x3F));
            } else {
                u[n++] = static_cast<char>(0xE0 | (c >> 12));
                u[n++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                u[n++] = static_cast<char>(0x80 | (c & 0x3F));
            }
            Add({u, n});
        }
    }
    void AddNumber(unsigned long v)
    {
        char digits[24];
        size_t n = 0;
        do digits[n++] = static_cast<char>('0' + v % 10);
        while ((v /= 10) != 0);
        while (n > 0) Add({&digits[--n], 1});
    }
    void Cut(size_t length)
    {
        Length = length;
        Data[Length] = '\0';
    }
};

bool WriteAllSafe(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Writes the text into a temporary file in dir (UTF-8, ending with "/" or empty for the
// current directory), then gives it the name base or base<number>, the first that is
// free. The final name is left in target. False when nothing could be written there.
bool WriteCopy(const TFileTextEditor& editor, std::string_view dir, std::string_view base, TBuf& target)
{
    char tempData[kPathMax];
    TBuf temp{tempData, sizeof tempData};
    temp.Add(dir);
    temp.Add(".klx-");
    temp.AddNumber(static_cast<unsigned long>(gPid));
    temp.Add("-signal.tmp");
    if (temp.Overflow) return false;
    ::unlink(temp.Data);  // a leftover of this process's own
    const int fd = ::open(temp.Data, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool written = WriteAllSafe(fd, editor.TextBeforeGap()) && WriteAllSafe(fd, editor.TextAfterGap()) &&
                         ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    bool named = false;
    if (written && closed) {
        for (unsigned long n = 0; n <= 999 && !named; ++n) {
            target.Cut(0);
            target.Add(dir);
            target.Add(base);
            if (n > 0) target.AddNumber(n);
            if (target.Overflow) break;
            if (::link(temp.Data, target.Data) == 0) named = true;
            else if (errno != EEXIST) break;
        }
    }
    ::unlink(temp.Data);
    return named;
}

// Writes the text over the editor's own rescue copy (rescue_copy.h): a temporary file
// beside it, renamed over it.
bool WriteOverOwnCopy(const TFileTextEditor& editor, const char* own, TBuf& target)
{
    const std::string_view name = own;
    const size_t slash = name.rfind('/');
    if (slash == std::string_view::npos) return false;
    char tempData[kPathMax];
    TBuf temp{tempData, sizeof tempData};
    temp.Add(name.substr(0, slash + 1));
    temp.Add(".klx-");
    temp.AddNumber(static_cast<unsigned long>(gPid));
    temp.Add("-signal.tmp");
    if (temp.Overflow) return false;
    ::unlink(temp.Data);
    const int fd = ::open(temp.Data, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool written = WriteAllSafe(fd, editor.TextBeforeGap()) && WriteAllSafe(fd, editor.TextAfterGap()) &&
                         ::fsync(fd) == 0;
    if (::close(fd) == 0 && written && ::rename(temp.Data, own) == 0) {
        target.Cut(0);
        target.Add(name);
        return !target.Overflow;
    }
    ::unlink(temp.Data);
    return false;
}

// The rescue folder made where missing, as MakeRescueDirectory does.
bool MakeRescueDirectorySafe()
{
    if (gRescueDir[0] != '/') return false;
    char path[PATH_MAX];
    size_t i = 0;
    for (; gRescueDir[i] != '\0' && i + 1 < sizeof path; ++i) {
        path[i] = gRescueDir[i];
        if (path[i] == '/' && i > 0) {
            path[i] = '\0';
            ::mkdir(path, 0700);
            path[i] = '/';
        }
    }
    path[i] = '\0';
    struct stat st;
    return ::lstat(path, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

bool SaveOneSafe(const TFileTextEditor& editor, unsigned long untitled, TBuf& target)
{
    if (const char* own = editor.RescueCopy().SystemName(); *own != '\0' && WriteOverOwnCopy(editor, own, target))
        return true;
    const std::string_view name = editor.FileName;
    char baseData[kPathMax];
    TBuf base{baseData, sizeof baseData};
    if (name.empty()) {
        base.Add("KLX-");
        base.AddNumber(static_cast<unsigned long>(gPid));
        base.Add("-");
        base.AddNumber(untitled);
        base.Add(".SAV");
        // The current directory by its full name, for the report (readlink is safe here).
        char cwd[PATH_MAX];
        const ssize_t n = ::readlink("/proc/self/cwd", cwd, sizeof cwd - 1);
        char dirData[kPathMax];
        TBuf dir{dirData, sizeof dirData};
        if (n > 0 && cwd[0] == '/') {
            dir.Add({cwd, static_cast<size_t>(n)});
            if (cwd[n - 1] != '/') dir.Add("/");
        }
        if (!dir.Overflow && WriteCopy(editor, dir.Data, base.Data, target)) return true;
    } else {
        const size_t slash = name.rfind('/');
        const std::string_view fileDir = name.substr(0, slash == std::string_view::npos ? 0 : slash + 1);
        const std::string_view fileBase = name.substr(fileDir.size());
        char dirData[kPathMax];
        TBuf dir{dirData, sizeof dirData};
        dir.AddCp850(fileDir);
        base.AddCp850(fileBase);
        base.Add(".SAV");
        if (!dir.Overflow && !base.Overflow && base.Length + 3 <= 255 && WriteCopy(editor, dir.Data, base.Data, target))
            return true;
        char rescued[256];
        const size_t length = RescueCopyNameInto(name, rescued, sizeof rescued);
        base.Cut(0);
        base.AddCp850({rescued, length});
        if (length == 0 || base.Overflow) return false;
    }
    return MakeRescueDirectorySafe() && WriteCopy(editor, gRescueDir, base.Data, target);
}

}  // namespace

void RegisterForSignalSave(const TFileTextEditor* editor)
{
    gPid = ::getpid();
    // Noted again with each editor: the environment may have changed meanwhile.
    const std::string dir = RescueDirectory();
    if (dir.size() < sizeof gRescueDir && dir != gRescueDir) {
        gRescueDir[0] = '\0';  // the handler sees no folder rather than half a name
        if (!dir.empty()) {
            dir.copy(gRescueDir + 1, dir.size() - 1, 1);
            gRescueDir[dir.size()] = '\0';
            gRescueDir[0] = dir[0];
        }
    }
    for (auto& slot : gEditors) {
        const TFileTextEditor* expected = nullptr;
        if (slot.compare_exchange_strong(expected, editor)) return;
    }
}

void UnregisterForSignalSave(const TFileTextEditor* editor)
{
    for (auto& slot : gEditors) {
        const TFileTextEditor* expected = editor;
        if (slot.compare_exchange_strong(expected, nullptr)) return;
    }
}

size_t SaveChangedTextsFromSignal(char* report, size_t capacity)
{
    if (capacity == 0) return 0;
    TBuf lines{report, capacity};
    unsigned long untitled = 0;
    bool reportFull = false;
    for (const auto& slot : gEditors) {
        const TFileTextEditor* editor = slot.load();
        if (editor == nullptr || !editor->Modified || !editor->BufferValid ||
            static_cast<const TTextEditor*>(editor) == Clipboard)
            continue;
        if (editor->FileName.empty()) ++untitled;
        char targetData[kPathMax];
        TBuf target{targetData, sizeof targetData};
        const bool saved = SaveOneSafe(*editor, untitled, target);
        if (reportFull) continue;
        const size_t before = lines.Length;
        if (saved) {
            lines.Add("Notsicherung: ");
            if (editor->FileName.empty()) lines.Add("Unbenannt");
            lines.AddCp850(editor->FileName);
            lines.Add(" -> ");
            lines.Add(target.Data);
        } else {
            lines.Add("Notsicherung von ");
            if (editor->FileName.empty()) lines.Add("Unbenannt");
            lines.AddCp850(editor->FileName);
            lines.Add(" nicht m\xC3\xB6glich");
        }
        lines.Add("\n");
        if (lines.Overflow) {
            lines.Cut(before);  // no half line
            reportFull = true;
        }
    }
    // The marks go last: no other program may take the file before its text is saved.
    RemoveAllFileLocksFromSignal();
    return lines.Length;
}
