#pragma once
// The state of the one recorder and the one player of the program.
#include <memory>
#include <string>
#include <string_view>

#include "macros/macro_records.h"
#include "macros/queue.h"
#include "macros/stack.h"

using TMacroQueue = TQueue<TMacroEventRecord>;

// A recording runs; both macro files are open (macro_files.h).
extern bool Recording;
// A macro is being played.
extern bool Playing;
// The question "Abspielen des Makros abbrechen?" is on the screen; its own event
// fetches read the real input.
extern bool AbortPrompting;
// The macro being recorded: its name, the data-file record of its first event, and the
// number of events written so far.
extern TMacroIndexRecord CurrentMacro;
// The events still to come of the macro being played; null when none plays.
extern std::unique_ptr<TMacroQueue> CurrentQueue;
// The queues of macros interrupted by a nested macro, the innermost on top.
extern TStack<TMacroQueue> QueueStack;
// The base name of the two macro files (the program's: "KLX"); it may hold a directory.
extern std::string MacroBaseName;

// Called once before the application exists: stores the base name, and nothing records
// or plays.
void InitMacros(std::string_view baseName);
