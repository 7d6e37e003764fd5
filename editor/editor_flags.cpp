/*
 * Defines the shared editor option word: confirm replacements and keep backups.
 */
#include "editor/editor_flags.h"

uint16_t EditorFlags = efConfirmReplace | efBackupFiles;
