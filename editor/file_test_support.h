#pragma once
// Shared by the file editor's tests: a scratch directory, whole-file reading and writing,
// a dialog hook that records every request and answers from a script, and the way to run
// a check as an ordinary user in a child process (the tests run as root in CI, and root
// may write where a user may not).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "framework/testing/ordinary_user.h"
#include "editor/editor_dialog_hook.h"
#include "framework/core/commands.h"

namespace filetest {

namespace fs = std::filesystem;

// A fresh directory under /tmp that an ordinary user may enter (mode 0755, or what a test
// sets), removed with everything in it at the end.
class TScratchDir {
public:
    TScratchDir()
    {
        char pattern[] = "/tmp/klx-fileeditor-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        EXPECT_NE(made, nullptr);
        path_ = made != nullptr ? made : "/tmp";
        ::chmod(path_.c_str(), 0755);
    }
    ~TScratchDir()
    {
        std::error_code ec;
        // A test may have taken the permissions away.
        for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            if (it->is_directory(ec) && !it->is_symlink(ec))
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path_, ec);
    }
    TScratchDir(const TScratchDir&) = delete;
    TScratchDir& operator=(const TScratchDir&) = delete;

    // The full path of a name in the directory (ASCII names: the same in code page 850).
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    const std::string& Path() const { return path_; }

    // The names in the directory, sorted, without the marks that tell other programs
    // which files an editor has open (".NAME.klxlock", platform/file_lock.h).
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(path_, ec)) {
            const std::string name = entry.path().filename().string();
            if (!name.ends_with(".klxlock")) names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::string path_;
};

inline void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    ASSERT_TRUE(out.good()) << path;
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline mode_t FileMode(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// One request the editor made through the hook: its kind and, for the kinds that carry
// a file name or wildcard, that string as it came in ("name | detail" for a TFileQuestion).
struct THookCall {
    int Kind;
    std::string Text;
    bool operator==(const THookCall&) const = default;
};

inline void PrintTo(const THookCall& c, std::ostream* os) { *os << "{" << c.Kind << ", \"" << c.Text << "\"}"; }

inline bool CarriesString(int kind)
{
    switch (kind) {
    case dkReadError: case dkWriteError: case dkCreateError: case dkSaveModified: case dkSaveAs:
    case dkOverwrite: case dkOpenFile: case dkChangedOnDisk:
        return true;
    default:
        return false;
    }
}

inline bool IsQuestion(int kind)
{
    return kind == dkSaveModified || kind == dkSaveUntitled || kind == dkSaveAs || kind == dkOverwrite ||
           kind == dkOpenFile || kind == dkEmergencySave || kind == dkEditedElsewhere || kind == dkChangedOnDisk;
}

// The hook of the tests. Messages are answered cmOK; questions take the next scripted
// answer (cmCancel when none is left). An accepted dkSaveAs or dkOpenFile writes the next
// scripted name into its info.
struct THookScript {
    std::vector<THookCall> Calls;
    std::deque<uint16_t> Answers;
    std::deque<std::string> Names;

    std::vector<int> Kinds() const
    {
        std::vector<int> kinds;
        for (const THookCall& c : Calls) kinds.push_back(c.Kind);
        return kinds;
    }
};

inline THookScript*& ActiveScript()
{
    static THookScript* script = nullptr;
    return script;
}

inline uint16_t ScriptedDialog(int kind, void* info)
{
    THookScript* s = ActiveScript();
    auto* text = CarriesString(kind) ? static_cast<std::string*>(info) : nullptr;
    if (kind == dkEmergencySave || kind == dkEditedElsewhere) {
        const auto* q = static_cast<const TFileQuestion*>(info);
        s->Calls.push_back({kind, q->FileName + " | " + q->Detail});
    } else {
        s->Calls.push_back({kind, text != nullptr ? *text : std::string()});
    }
    if (!IsQuestion(kind)) return cmOK;
    uint16_t answer = cmCancel;
    if (!s->Answers.empty()) {
        answer = s->Answers.front();
        s->Answers.pop_front();
    }
    if ((kind == dkSaveAs || kind == dkOpenFile) && answer != cmCancel && text != nullptr && !s->Names.empty()) {
        *text = s->Names.front();
        s->Names.pop_front();
    }
    return answer;
}

// Installs ScriptedDialog with a fresh script for its lifetime.
class TScriptedHook {
public:
    TScriptedHook() : saved_(EditorDialogHook)
    {
        ActiveScript() = &Script;
        EditorDialogHook = ScriptedDialog;
    }
    ~TScriptedHook()
    {
        EditorDialogHook = saved_;
        ActiveScript() = nullptr;
    }
    TScriptedHook(const TScriptedHook&) = delete;
    TScriptedHook& operator=(const TScriptedHook&) = delete;

    THookScript Script;

private:
    TEditorDialog saved_;
};


// Ends a death-test child: exit code 0 when ok, else 1 with the reason on stderr.
[[noreturn]] inline void ChildResult(bool ok, const std::string& why)
{
    if (!ok) std::fputs(why.c_str(), stderr);
    std::fflush(stderr);
    std::_Exit(ok ? 0 : 1);
}

}  // namespace filetest
