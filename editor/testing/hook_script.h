#pragma once
// A dialog hook for the file editor's tests that records every request and answers from a
// script, and the end of a death-test child that reports its check. Test code only
// (klxeditor_testing).
#include <cstdint>
#include <deque>
#include <ostream>
#include <string>
#include <vector>

#include "editor/editor_dialog_hook.h"

namespace hooktest {

// One request the editor made through the hook: its kind and, for the kinds that carry
// a file name or wildcard, that string as it came in ("name | detail" for a TFileQuestion,
// "name | detail | more" for a TFileNotice).
struct THookCall {
    int Kind;
    std::string Text;
    bool operator==(const THookCall&) const = default;
};

void PrintTo(const THookCall& c, std::ostream* os);

// The hook of the tests. Messages are answered cmOK; questions take the next scripted
// answer (cmCancel when none is left). An accepted dkSaveAs or dkOpenFile writes the next
// scripted name into its info.
struct THookScript {
    std::vector<THookCall> Calls;
    std::deque<uint16_t> Answers;
    std::deque<std::string> Names;
    // The forms an answered dkFileForm chooses, in its record; what the dialog came with
    // is recorded as the call's text ("name | current").
    std::deque<TFileFormRec> Forms;

    std::vector<int> Kinds() const;
};

// Installs the scripted hook with a fresh script for its lifetime.
class TScriptedHook {
public:
    TScriptedHook();
    ~TScriptedHook();
    TScriptedHook(const TScriptedHook&) = delete;
    TScriptedHook& operator=(const TScriptedHook&) = delete;

    THookScript Script;

private:
    TEditorDialog saved_;
};

// Ends a death-test child: exit code 0 when ok, else 1 with the reason on stderr.
[[noreturn]] void ChildResult(bool ok, const std::string& why);

}  // namespace hooktest
