#pragma once
// The printer: text goes to a command line that hands it on to the printing system, the
// way the printer device took it on the console this program comes from.
#include <string>
#include <string_view>

#include "framework/system/file_service.h"

// The command that prints: the environment variable KLX_PRINTER, or "lpr" when it is
// unset or empty. It is run by /bin/sh, so it may hold a pipeline or a redirection.
std::string PrinterCommand();

// Starts the printer command with the bytes on its standard input (nothing converted) and
// returns once they are handed over and the command has either run for kEarlyEndMs or
// ended; a command still running then runs on without being waited for. Its standard
// output and error go to /dev/null, so it never writes over the screen. False when the
// command could not be started, did not take all the bytes (it ended early, or took
// nothing for several seconds) or ended early with a failure (a command that is not there
// ends with 127); reason (code page 850, for "Drucken nicht m\x94glich: ...") then tells
// which.
bool PrintBytes(std::string_view bytes, std::string* reason = nullptr);

// How long a printer command may fail and still be told about it.
constexpr int kEarlyEndMs = 500;
// The same for a content made piece by piece (framework/system/file_service.h), called
// once: a text converted while it is printed is never whole in memory a second time.
bool PrintContent(const TFileContent& content, std::string* reason = nullptr);
