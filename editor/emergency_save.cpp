#include "editor/emergency_save.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "editor/file_text_editor.h"
#include "framework/core/cp850.h"
#include "framework/system/directory.h"
#include "framework/system/file_service.h"
#include "framework/views/group.h"

namespace {

constexpr const char* kExtension = ".SAV";
// TEXT.SAV, TEXT.SAV1 ... TEXT.SAV999: more copies than that in one place are not made.
constexpr int kLastNumber = 999;

void CollectEditors(TGroup& group, std::vector<TFileTextEditor*>& out)
{
    group.ForEach([&out](TView* view) {
        if (auto* editor = dynamic_cast<TFileTextEditor*>(view))
            out.push_back(editor);
        else if (auto* inner = dynamic_cast<TGroup*>(view))
            CollectEditors(*inner, out);
    });
}

// The directories a copy may go to, in order: the file's own (for a named text), the
// current one, the home directory. Each ends with "/", or is "" for the current one.
std::vector<std::string> TargetDirectories(const std::string& fileName)
{
    std::vector<std::string> dirs;
    if (!fileName.empty()) dirs.push_back(DirectoryOf(fileName));
    std::string current;
    dirs.push_back(GetCurDir(current) ? current : std::string());
    if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/') {
        std::string dir = home;
        if (dir.back() != '/') dir += '/';
        dirs.push_back(dir);
    }
    return dirs;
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
    const std::string ownName =
        editor.FileName.empty()
            ? "KLX-" + std::to_string(::getpid()) + "-" + std::to_string(untitledNumber) + kExtension
            : EmergencySaveName(editor.FileName).substr(DirectoryOf(editor.FileName).size());
    TFileWriteResult result;
    for (const std::string& dir : TargetDirectories(editor.FileName)) {
        result = WriteUnderFreeName(editor, dir + ownName, save.File);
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

}  // namespace

std::string EmergencySaveName(std::string_view fileName)
{
    std::string name = BackupFileName(fileName);
    return name.replace(name.size() - 4, 4, kExtension);
}

std::vector<TEmergencySave> SaveChangedTexts(TGroup& root)
{
    std::vector<TFileTextEditor*> editors;
    CollectEditors(root, editors);
    std::reverse(editors.begin(), editors.end());  // the oldest first, as they were opened
    std::vector<TEmergencySave> saves;
    int untitled = 0;
    for (const TFileTextEditor* editor : editors) {
        if (!editor->Modified || editor->IsClipboard() || !editor->BufferValid) continue;
        saves.push_back(SaveOne(*editor, editor->FileName.empty() ? ++untitled : 0));
    }
    return saves;
}

std::string EmergencySaveLine(const TEmergencySave& save)
{
    if (save.Error.empty()) return "Notsicherung: " + NameForDisplay(save.Text) + " -> " + NameForDisplay(save.File);
    return "Notsicherung von " + NameForDisplay(save.Text) + " nicht m\x94glich: " + save.Error;
}

TFoundEmergencySave FindEmergencySave(std::string_view fileName)
{
    TFoundEmergencySave found;
    const std::string saveName = EmergencySaveName(fileName);
    const std::string dir = DirectoryOf(saveName);
    const std::string base = saveName.substr(dir.size());
    struct stat st;
    timespec newerThan{};
    if (::stat(std::string(fileName).c_str(), &st) == 0) newerThan = st.st_mtim;

    std::vector<TSearchRec> entries;
    ListDirectory(dir, NameForDisplay(base) + "*", faReadOnly | faHidden | faArchive, entries);
    for (const TSearchRec& entry : entries) {
        if (entry.Name.compare(0, base.size(), base) != 0 || !AllDigits(std::string_view(entry.Name).substr(base.size())))
            continue;
        const std::string candidate = dir + entry.Name;
        if (::stat(candidate.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (!Newer(st.st_mtim, newerThan) || (!found.File.empty() && !Newer(st.st_mtim, found.ModifiedAt))) continue;
        found.File = candidate;
        found.ModifiedAt = st.st_mtim;
    }
    return found;
}
