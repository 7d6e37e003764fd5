#pragma once
// The macro commands, called by the application's event handling, and the player's steps
// that the event fetch takes. All four commands stay enabled; each handler tests the
// state itself.

// cmMacroRecord: asks for a name ("Makro") and, unless cancelled or empty, starts a new
// recording with the next event (a running recording is abandoned without an index
// record). Neither the command nor the dialog's events belong to the new macro. When a
// macro of that name exists, "Makro <name> ersetzen?" comes first: Ja records, and the
// old macro leaves the files when the new one is stored; any other answer records
// nothing.
void RecordMacro();
// The program is to end while a recording runs: asks whether to keep what was recorded.
// Ja stores it as StopRecording does, Nein drops it; both answer true. Abbruch answers
// false, and the recording goes on. Its own events are not recorded.
bool AskToKeepRecording();
// cmMacroStop: ends a recording (not while a macro plays) and writes its index record.
// The application then drops the pending event.
void StopRecording();
// cmMacroPlay: lets the user pick a macro and plays it from the next event on; a macro
// played by a playing macro runs first, then the outer one goes on.
void PlayMacro();
// cmMacroDelete: lets the user pick a macro and, after "Makro wirklich l\x94schen?",
// removes it from both files (message 091 when that fails). Nothing happens while a
// recording runs or a macro plays.
void DeleteMacro();

// The current macro has run out: the interrupted outer macro goes on, or playback ends.
void ResumeOuterMacro();
// Discards the macro being played and every interrupted one.
void StopPlayback();
// A recording that has reached the most events the files can address ends as
// StopRecording ends it, and the user is told.
void FinishFullRecording();
