#pragma once
// The arrangement of the editor windows kept in KLX.DSK (ProgramFile): written at the quit
// command while the setting ArbeitsoberflächeSichern is on, reopened at start with /D or
// with the setting on.

// Writes a record for every editor window of the desktop, front to back, the clipboard's
// window left out (message 080 when the file cannot be written).
void SaveDesktopFile();

// Reopens the windows of KLX.DSK at their places, in their stacking order. A record
// whose file no longer exists (and so an untitled one) is skipped: the restore never
// creates a file. Bounds are kept inside the desktop. Afterwards the window that was
// selected when the restore began (the last one opened from the command line) is
// selected again, or else the window whose record was the selected one.
void RestoreDesktop();
