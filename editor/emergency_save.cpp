#include "editor/emergency_save.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "editor/file_text_editor.h"
#include "framework/core/cp850.h"
#include "framework/system/directory.h"
#include "framework/system/file_service.h"
#include "framework/views/group.h"

namespace {

constexpr const char* kExtension = ".SAV";
// TEXT.TXT.SAV, TEXT.TXT.SAV1 ... TEXT.TXT.SAV999: more copies than that in one place are
// not made.
constexpr int kLastNumber = 999;
// The longest name a directory takes (in the file system's bytes), and what a copy's
// name adds to its base: the longest number.
constexpr size_t kNameMax = 255;
constexpr size_t kNumberRoom = 3;

void CollectEditors(TGroup& group, std::vector<TFileTextEditor*>& out)
{
    group.ForEach([&out](TView* view) {
        if (auto* editor = dynamic_cast<TFileTextEditor*>(view))
            out.push_back(editor);
        else if (auto* inner = dynamic_cast<TGroup*>(view))
            CollectEditors(*inner, out);
    });
}

bool FitsAsName(std::string_view name) { return name.size() + kNumberRoom <= kNameMax; }

// The rescue folder made where missing (its parents too), as a directory of the user's
// own that nobody else may enter. False when it cannot be had.
bool MakeRescueDirectory(const std::string& dir)
{
    const std::string& path = dir;
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0700);  // what exists already stays as it is
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return false;
    return (st.st_mode & 0777) == 0700 || ::chmod(path.c_str(), 0700) == 0;
}

// The directories a copy may go to, in order, each with the name the copy gets there:
// the file's own directory (the current one for an untitled text), then the rescue folder.
std::vector<std::pair<std::string, std::string>> Targets(const std::string& fileName, int untitledNumber)
{
    std::vector<std::pair<std::string, std::string>> targets;
    const std::string rescue = RescueDirectory();
    if (fileName.empty()) {
        const std::string own = "KLX-" + std::to_string(::getpid()) + "-" + std::to_string(untitledNumber) + kExtension;
        std::string current;
        targets.emplace_back(GetCurDir(current) ? current : std::string(), own);
        if (!rescue.empty()) targets.emplace_back(rescue, own);
        return targets;
    }
    const std::string dir = DirectoryOf(fileName);
    const std::string beside = EmergencySaveName(fileName).substr(dir.size());
    if (FitsAsName(beside)) targets.emplace_back(dir, beside);
    if (!rescue.empty()) targets.emplace_back(rescue, RescueCopyName(fileName));
    return targets;
}

// Writes the editor's text under name, or name followed by the first number that is free.
TFileWriteResult WriteUnderFreeName(const TFileTextEditor& editor, const std::string& name, std::string& written)
{
    TFileWriteResult result;
    for (int n = 0; n <= kLastNumber; ++n) {
        const std::string candidate = n == 0 ? name : name + std::to_string(n);
        result = editor.WriteTextTo(candidate, {.NewOnly = true, .OwnerOnly = true});
        if (result.Ok()) written = candidate;
        if (result.Failure != TFileWriteFailure::Exists) break;
    }
    return result;
}

TEmergencySave SaveOne(const TFileTextEditor& editor, int untitledNumber)
{
    TEmergencySave save;
    save.Text = editor.FileName.empty() ? "Unbenannt" : editor.FileName;
    // The copy kept while the text was edited takes the newest text.
    if (const std::string& own = editor.RescueCopy().Name(); !own.empty() && WriteOverRescueCopy(editor, own)) {
        save.File = own;
        return save;
    }
    TFileWriteResult result;
    result.Failure = TFileWriteFailure::CreateFailed;
    const std::string rescue = RescueDirectory();
    for (const auto& [dir, name] : Targets(editor.FileName, untitledNumber)) {
        if (dir == rescue && !MakeRescueDirectory(rescue)) {
            result.Error = errno;
            continue;
        }
        result = WriteUnderFreeName(editor, dir + name, save.File);
        if (result.Ok()) return save;
    }
    save.Error = FileWriteErrorText(result);
    return save;
}

bool Newer(const timespec& a, const timespec& b)
{
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

bool AllDigits(std::string_view s)
{
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// One of the user's own copies: a regular file (not a link to one) of the user that
// nobody else may read or change.
bool OwnCopy(const struct stat& st)
{
    return S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

// The copies named base or base<number> in dir that are newer than newerThan.
void CollectCopies(const std::string& dir, const std::string& base, const timespec& newerThan,
                   std::vector<TFoundEmergencySave>& found)
{
    const std::string dirPath = dir.empty() ? std::string("./") : dir;
    const std::string& basePath = base;
    DIR* d = ::opendir(dirPath.c_str());
    if (d == nullptr) return;
    while (const dirent* entry = ::readdir(d)) {
        const std::string_view name = entry->d_name;
        if (name.compare(0, basePath.size(), basePath) != 0 || !AllDigits(name.substr(basePath.size()))) continue;
        struct stat st;
        if (::fstatat(::dirfd(d), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !OwnCopy(st)) continue;
        if (!Newer(st.st_mtim, newerThan)) continue;
        found.push_back({dir + std::string(name), st.st_mtim});
    }
    ::closedir(d);
}

}  // namespace

std::string EmergencySaveName(std::string_view fileName) { return std::string(fileName) + kExtension; }

std::string RescueDirectory()
{
    const char* state = std::getenv("XDG_STATE_HOME");
    std::string dir;
    if (state != nullptr && *state == '/') {
        dir = state;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/') {
        dir = home;
        if (dir.back() != '/') dir += '/';
        dir += ".local/state";
    } else {
        return {};
    }
    if (dir.back() != '/') dir += '/';
    return dir + "klx/";
}

std::string RescueCopyName(std::string_view fileName)
{
    char name[kNameMax + 1];
    return std::string(name, RescueCopyNameInto(fileName, name, sizeof name));
}

size_t RescueCopyNameInto(std::string_view fileName, char* out, size_t capacity)
{
    size_t n = 0;
    const auto put = [&](std::string_view s) {
        for (char c : s)
            if (n < capacity) out[n++] = c;
    };
    for (char c : fileName) put(c == '%' ? "%25" : c == '/' ? "%2F" : std::string_view(&c, 1));
    put(kExtension);
    if (n < capacity && FitsAsName({out, n})) return n;
    // FNV-1a of the whole path: a different path giving the same 64 bits is not a case
    // that happens by chance, and nobody else can put a file into the folder.
    uint64_t hash = 14695981039346656037ull;
    for (char c : fileName) hash = (hash ^ static_cast<uint8_t>(c)) * 1099511628211ull;
    n = 0;
    put("klx-");
    for (int shift = 60; shift >= 0; shift -= 4) put({&"0123456789abcdef"[(hash >> shift) & 15], 1});
    put("-");
    const size_t slash = fileName.rfind('/');
    const std::string_view base = fileName.substr(slash == std::string_view::npos ? 0 : slash + 1);
    for (char c : base.substr(0, 40)) put(c == '%' ? "_" : std::string_view(&c, 1));
    put(kExtension);
    return n < capacity ? n : 0;
}

std::vector<TEmergencySave> SaveChangedTexts(TGroup& root)
{
    std::vector<TFileTextEditor*> editors;
    CollectEditors(root, editors);
    std::reverse(editors.begin(), editors.end());  // the oldest first, as they were opened
    std::vector<TEmergencySave> saves;
    int untitled = 0;
    for (TFileTextEditor* editor : editors) {
        if (!editor->Modified || editor->IsClipboard() || !editor->BufferValid) continue;
        saves.push_back(SaveOne(*editor, editor->FileName.empty() ? ++untitled : 0));
        // Its text is safe now: a signal on the way out saves it no second time.
        if (saves.back().Error.empty()) editor->Modified = false;
    }
    return saves;
}

bool WriteNewRescueCopy(const TFileTextEditor& editor, std::string& name)
{
    // Named as an emergency save of this editor would be (an untitled text by the
    // editor's own address, so that two never share a name).
    const TEmergencySave save = SaveOne(editor, static_cast<int>(reinterpret_cast<uintptr_t>(&editor) % 1000000));
    name = save.File;
    return !name.empty();
}

bool WriteOverRescueCopy(const TFileTextEditor& editor, const std::string& name)
{
    return editor.WriteTextTo(name, {.OwnerOnly = true, .NoFollow = true}).Ok();
}

std::string EmergencySaveLine(const TEmergencySave& save)
{
    if (save.Error.empty()) return "Notsicherung: " + NameForDisplay(save.Text) + " -> " + NameForDisplay(save.File);
    return "Notsicherung von " + NameForDisplay(save.Text) + " nicht m\x94glich: " + save.Error;
}

std::vector<TFoundEmergencySave> FindEmergencySaves(std::string_view fileName)
{
    std::vector<TFoundEmergencySave> found;
    struct stat st;
    timespec newerThan{};
    if (::stat(std::string(fileName).c_str(), &st) == 0) newerThan = st.st_mtim;
    const std::string beside = EmergencySaveName(fileName);
    const std::string dir = DirectoryOf(beside);
    CollectCopies(dir, beside.substr(dir.size()), newerThan, found);
    const std::string rescue = RescueDirectory();
    if (!rescue.empty() && ::lstat(rescue.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
        st.st_uid == ::geteuid())
        CollectCopies(rescue, RescueCopyName(fileName), newerThan, found);
    std::stable_sort(found.begin(), found.end(), [](const TFoundEmergencySave& a, const TFoundEmergencySave& b) {
        return Newer(a.ModifiedAt, b.ModifiedAt);
    });
    return found;
}

int OpenEmergencySave(const std::string& file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat st;
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !OwnCopy(st))) {
        ::close(fd);
        errno = EPERM;
        return -1;
    }
    return fd;
}
