#pragma once
// Writing a text file so that a failure never costs the text that was there before.
//
// The file is not truncated and rewritten. The sequence, for a path P:
//  1. P is followed through symbolic links to the file T they end at (T may not exist
//     yet); the link stays a link and T is written. A directory, or anything but a
//     regular file or a character device, cannot be written (create failure). An
//     existing T that the user may not write is refused as well (create failure), as
//     truncating it would be.
//  2. The new text goes to a new file beside T (same directory, a hidden temporary name)
//     and is flushed to the disk (fsync). A failure here (create failure when the file
//     cannot be made, write failure on a full disk or an I/O error) removes that file and
//     leaves T exactly as it was; no backup is touched.
//  3. With backups: B is T's directory, T's name without its extension, and ".BAK". An
//     existing B is deleted (a failure is reported and the save goes on); then an
//     existing T becomes B (renamed; a failure is reported and the save goes on without a
//     backup). When B is T itself (editing X.BAK), step 3 deletes T and the text is
//     written anew.
//  4. The new file is renamed to T, keeping T's permission bits (and owner and group,
//     where allowed), and the directory is flushed.
// A T with several hard links keeps its inode, so that every link sees the new text: the
// new text is first written beside it as in step 2 (which proves that it can be
// written), the backup B is made as a copy of T's bytes, then the blocks for the new
// length are reserved in T (fallocate, so a full disk stops before T changes), the text
// is written over T from its start, T is cut to the new length and flushed, and the file
// beside it is removed. The same in-place write serves when T's directory refuses new
// files but T itself may be written, and for character devices (written in place,
// without backup).
#include <string>
#include <string_view>

enum class TSaveOutcome { Saved, CreateFailed, WriteFailed };

struct TSaveReport {
    TSaveOutcome Outcome = TSaveOutcome::CreateFailed;
    bool BackupDeleteFailed = false;  // an existing backup file could not be deleted
    bool BackupFailed = false;        // the old file could not be kept as the backup
};

// path is the file system's (UTF-8) name. The text is first, then second (the two parts
// of a gap buffer). backup asks for step 3.
TSaveReport SaveTextFile(const std::string& path, std::string_view first, std::string_view second, bool backup);

// The backup name of path: its directory, its name without the extension, ".BAK"
// ("a/TEXT.TXT" and "a/TEXT" give "a/TEXT.BAK"; a leading dot belongs to the name).
std::string BackupFileName(const std::string& path);

// path followed through symbolic links (at most 40) to the name that is no link; a
// relative link target counts from the link's directory. path itself when it is no link.
std::string ResolveLinks(const std::string& path);
