#pragma once
// Where the program keeps its files: the one home of every path of them, so that each
// open of KLX.INI, KLX.CFG, KLX.DSK, NOTIZ.KLX, KLXHELP.HLP and KLX.TXT goes through here.
//
// A portable copy (the build folder, a copy unpacked anywhere) keeps all of them beside
// the program, as the classic program did. An installed copy, recognised by a folder
// ../share/klx/ beside its own (bin/ beside share/ after an install), reads its help and
// KLX.TXT from there and keeps each user's files in $XDG_CONFIG_HOME/klx/ (default
// ~/.config/klx/): nobody needs to write in the program's folder, and several users do not
// share one set of settings.
//
// Every name here is as the system gives it, without a trailing "/", like every file name
// of the program; it is converted to code page 850 only to be shown (NameForDisplay).
#include <string>

// The directory of the running executable (/proc/self/exe; when that cannot be read, the
// path in argv0, looked up in PATH when it names no directory), as the system names it,
// without a trailing "/". Never fails: "." when nothing else is known.
std::string FindProgramDir(const char* argv0);

// The program directory of this run. Unset, it is found from /proc/self/exe on first use;
// main sets it once at start, tests may point it at a fixture directory (which also makes
// the places below be found anew for it).
void SetProgramDir(std::string dir);
const std::string& ProgramDir();

struct TProgramPlaces {
    bool Installed = false;
    std::string DataDir;  // KLXHELP.HLP, KLX.TXT (read only)
    std::string UserDir;  // KLX.INI, KLX.CFG, KLX.DSK, NOTIZ.KLX
};

// The places of a program in programDir. Installed when programDir/../share/klx is a
// directory; the user's folder is then $XDG_CONFIG_HOME/klx, where an XDG_CONFIG_HOME that
// is unset, empty or not absolute counts as $HOME/.config (HOME from the environment, else
// the password database, else "/").
TProgramPlaces FindProgramPlaces(const std::string& programDir);

// The places of this run, found for ProgramDir() on first use.
const TProgramPlaces& ProgramPlaces();

// The full name of one of the user's files (KLX.INI, KLX.CFG, KLX.DSK, NOTIZ.KLX).
std::string ProgramFile(const char* name);
// The full name of one of the files that come with the program (KLXHELP.HLP, KLX.TXT).
std::string ProgramDataFile(const char* name);

// Makes sure the user's folder exists and takes new files: an installed copy makes it,
// and any missing folder above it, with mode 0700 (the user's settings are nobody
// else's business). Returns "" when the folder can be used. Otherwise returns the message
// for the user (code page 850, lines separated by "\r") naming the folder and the
// reason, and from then on UserFilesWritable() is false: the program goes on with what
// it could read, or its defaults, and writes none of its own files at the end, so that
// this one message is all the user sees of the problem.
std::string PrepareUserDir();
bool UserFilesWritable();

// Shows the message of PrepareUserDir in an error box wide enough for a long folder name,
// on the desktop of the running application.
void ShowUserDirProblem(const std::string& message);
