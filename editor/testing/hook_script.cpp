/*
 * Records each request of the editor's dialog hook in the Script of the TScriptedHook in force and
 * answers from it. The constructor saves the previous hook and points ActiveScript at its script.
 * The destructor puts both back, so ScriptedDialog may run only while a TScriptedHook lives.
 * Questions use up the scripted answers, and accepted dkFileForm, dkSaveAs and dkOpenFile requests
 * also use up the queued forms and names. ChildResult ends a death-test child.
 */
#include "editor/testing/hook_script.h"

#include <cstdio>
#include <cstdlib>

#include "framework/core/commands.h"

namespace hooktest {

namespace {

// Set only while a TScriptedHook lives; null otherwise.
THookScript* ActiveScript = nullptr;

// The kinds whose info is a std::string; for any other kind text stays null.
bool CarriesString(int kind)
{
    switch (kind) {
    case dkReadError: case dkWriteError: case dkCreateError: case dkSaveModified: case dkSaveAs:
    case dkOverwrite: case dkOpenFile: case dkChangedOnDisk: case dkSaveReplaced:
        return true;
    default:
        return false;
    }
}

bool IsQuestion(int kind)
{
    return kind == dkSaveModified || kind == dkSaveUntitled || kind == dkSaveAs || kind == dkOverwrite ||
           kind == dkOpenFile || kind == dkEmergencySave || kind == dkEditedElsewhere || kind == dkChangedOnDisk ||
           kind == dkSaveReplaced || kind == dkFileForm;
}

uint16_t ScriptedDialog(int kind, void* info)
{
    THookScript* s = ActiveScript;
    auto* text = CarriesString(kind) ? static_cast<std::string*>(info) : nullptr;
    // These kinds carry structs rather than a string, so their fields are joined with " | " into
    // the call's text.
    if (kind == dkEmergencySave || kind == dkEditedElsewhere) {
        const auto* q = static_cast<const TFileQuestion*>(info);
        s->Calls.push_back({kind, q->FileName + " | " + q->Detail});
    } else if (kind == dkFileForm) {
        const auto* q = static_cast<const TFileFormQuestion*>(info);
        s->Calls.push_back({kind, q->FileName + " | " + q->Current});
    } else if (kind == dkMixedLineEnds || kind == dkForeignCharacters) {
        const auto* n = static_cast<const TFileNotice*>(info);
        s->Calls.push_back({kind, n->FileName + " | " + n->Detail + " | " + n->More});
    } else {
        s->Calls.push_back({kind, text != nullptr ? *text : std::string()});
    }
    if (!IsQuestion(kind)) return cmOK;
    // An empty answer deque gives cmCancel.
    uint16_t answer = cmCancel;
    if (!s->Answers.empty()) {
        answer = s->Answers.front();
        s->Answers.pop_front();
    }
    // Forms and names are taken only on an answer other than cmCancel, so a cancelled request
    // leaves them for a later one.
    if (kind == dkFileForm && answer != cmCancel && !s->Forms.empty()) {
        static_cast<TFileFormQuestion*>(info)->Rec = s->Forms.front();
        s->Forms.pop_front();
    }
    if ((kind == dkSaveAs || kind == dkOpenFile) && answer != cmCancel && text != nullptr && !s->Names.empty()) {
        *text = s->Names.front();
        s->Names.pop_front();
    }
    return answer;
}

}  // namespace

void PrintTo(const THookCall& c, std::ostream* os) { *os << "{" << c.Kind << ", \"" << c.Text << "\"}"; }

std::vector<int> THookScript::Kinds() const
{
    std::vector<int> kinds;
    for (const THookCall& c : Calls) kinds.push_back(c.Kind);
    return kinds;
}

TScriptedHook::TScriptedHook() : saved_(EditorDialogHook)
{
    ActiveScript = &Script;
    EditorDialogHook = ScriptedDialog;
}

TScriptedHook::~TScriptedHook()
{
    EditorDialogHook = saved_;
    ActiveScript = nullptr;
}

// _Exit skips atexit handlers and static destructors, so the child ends at once with its code;
// stderr is flushed first because _Exit need not flush streams.
[[noreturn]] void ChildResult(bool ok, const std::string& why)
{
    if (!ok) std::fputs(why.c_str(), stderr);
    std::fflush(stderr);
    std::_Exit(ok ? 0 : 1);
}

}  // namespace hooktest
