/*
 * Holds the global macro state and InitMacros, which closes any open macro files before switching
 * the base name, then clears the flags, the current macro and queue, and every stacked queue.
 */
#include "macros/macro_state.h"

#include "macros/macro_files.h"

bool Recording = false;
bool Playing = false;
bool AbortPrompting = false;
TMacroIndexRecord CurrentMacro;
std::unique_ptr<TMacroQueue> CurrentQueue;
TStack<TMacroQueue> QueueStack;
std::string MacroBaseName = "KLX";

void InitMacros(std::string_view baseName)
{
    CloseMacroFiles();
    MacroBaseName = baseName;
    Recording = false;
    Playing = false;
    AbortPrompting = false;
    CurrentMacro = TMacroIndexRecord{};
    CurrentQueue.reset();
    while (QueueStack.NonEmpty()) QueueStack.Pop();
}
