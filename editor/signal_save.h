#pragma once
// The emergency save from a signal handler: when the program crashes (SIGSEGV, SIGBUS,
// SIGABRT, and so an allocation failure nobody caught), or an end signal comes while the
// program cannot act on it (its output to the terminal blocked, an external program
// running), the changed texts are written as emergency_save.h describes, with nothing
// but calls that are safe in a signal handler: no memory is allocated, no lock taken, and
// only open, write, fsync, link, unlink, mkdir and close reach the system.
//
// Every file editor is registered while it exists, so that the handler finds the texts
// without walking the views.
#include <cstddef>

class TFileTextEditor;

// The registry of editors (their constructor and destructor). Adding one also notes the
// rescue folder and the process id for the handler.
void RegisterForSignalSave(const TFileTextEditor* editor);
void UnregisterForSignalSave(const TFileTextEditor* editor);

// Writes every changed text of the registered editors (the clipboard's excepted; over the
// editor's own rescue copy where it has one, rescue_copy.h), removes
// the marks of the files that this process holds (platform/file_lock.h), and puts one
// line per text into report, as EmergencySaveLine words it (UTF-8, each ending
// with a line feed), as far as it fits. Returns the length of the report.
size_t SaveChangedTextsFromSignal(char* report, size_t capacity);
