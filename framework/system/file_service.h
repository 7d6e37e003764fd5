#pragma once
// Writing whole files so that a failure never costs the file that was there before: saved
// texts, the settings file and the program's other files of colours, desktop and macros all
// go through WriteFileSafely. Also the two small pieces of file handling that every writer
// needs (the directory of a name, writing a whole buffer to a descriptor).
//
// Names that cross this interface are the file system's own names, as in directory.h.
// Failures are results, never exceptions.
//
// WriteFileSafely(path, parts, options) for a path P:
//  1. P is followed through symbolic links (at most kMaxLinkHops) to the file T they end at
//     (T may not exist yet); the links stay links and T is written. A directory or anything
//     but a regular file is refused (with options.InPlace a character device is written
//     directly, step 5), and so is an existing T that the user may not write, as
//     truncating it would be.
//  2. The parts go, one after the other, to a new file beside T (same directory, a hidden
//     temporary name) with T's permission bits (and owner and group, where allowed; a new T
//     gets the bits of any new file, 0666 less the umask), and are flushed to the disk. A
//     failure here removes that file and leaves T exactly as it was; no backup is touched.
//  3. With options.Backup, B = BackupFileName(T): the old T gets a second, temporary name
//     beside it (a hard link; a copy when T is written in place or the file system makes
//     no links), which replaces B in one rename once the new bytes are in T (step 4), or
//     before T is written in place (step 5). So T exists at every moment of the save, and
//     so does an old B until the new one takes its place. Failures are flagged in the
//     result and the write goes on (without a backup). When B is T itself (writing X.BAK),
//     no backup is made.
//  4. The new file is renamed to T and the directory is flushed. When the rename fails,
//     T and B are as they were.
//  5. Only with options.InPlace (for the user's texts, where keeping the file matters more
//     than an all-or-nothing replacement): a T with several hard links keeps its inode so
//     that every link sees the new bytes, and a T whose directory takes no new files but
//     which itself may be written is not refused. After step 2 proved the bytes writable
//     (where the directory allows it), the blocks for the new length are reserved in T
//     (so a full disk stops before T changes), the bytes are written over T from its
//     start, T is cut to the new length and flushed, and the file beside it is removed.
//     Without InPlace, T is only ever replaced whole by step 4, or left alone.
//  6. Only with options.NewOnly (for copies that must never replace anything, such as an
//     emergency save): P must name nothing yet, not even a link; otherwise the result is
//     Exists and nothing is written. Step 4 then puts the new file at P only while P is
//     still free (an atomic rename that does not replace), steps 3 and 5 do not apply.
//     With options.OwnerOnly the new file is readable and writable by its owner alone.
//  7. Only with options.NoFollow (for the program's own files, which nobody should be able
//     to point elsewhere): a P that is a symbolic link is refused (IsLink) and not
//     followed, as is a P that is a device, a pipe or a socket (NotAFile).
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

// More symbolic links than this on one path are a loop, as the kernel counts them.
constexpr int kMaxLinkHops = 40;

enum class TFileWriteFailure : uint8_t {
    None,
    Unreachable,    // the path, or a link on it, cannot be followed
    IsDirectory,    // T is a directory
    NotAFile,       // T is a device, a pipe or a socket
    NotWritable,    // the user may not write T
    CreateFailed,   // the new file cannot be made beside T
    ModeNotKept,    // T's permission bits cannot be given to the new file
    WriteFailed,    // writing or flushing failed (a full disk, an I/O error)
    ReplaceFailed,  // the new file cannot take T's place
    Exists,         // with NewOnly: the path already names a file
    IsLink,         // with NoFollow: the path is a symbolic link
};

struct TFileWriteResult {
    TFileWriteFailure Failure = TFileWriteFailure::None;
    int Error = 0;                    // the errno value of the failure; 0 when it has none
    bool BackupDeleteFailed = false;  // an existing backup file could not be deleted
    bool BackupFailed = false;        // the old file could not be kept as the backup
    bool Ok() const { return Failure == TFileWriteFailure::None; }
};

struct TFileWriteOptions {
    bool Backup = false;     // step 3
    bool InPlace = false;    // step 5
    bool NewOnly = false;    // step 6
    bool OwnerOnly = false;  // step 6: permission bits 0600 for a new file
    bool NoFollow = false;   // step 7
};

// Writes the concatenated parts as the whole new content of the file path names (see
// above). The parts let a caller hand over a gap buffer's two halves without joining them.
TFileWriteResult WriteFileSafely(std::string_view path, std::initializer_list<std::string_view> parts,
                                 TFileWriteOptions options = {});

// A content made piece by piece, for texts converted while they are written: it calls put
// with each piece in order and returns 0, or the first non-zero result of put (an errno
// value), or an errno value of its own. It may be called more than once in one write (the
// new file, then the old one written over in place, after a pass that only counts) and
// must give the same bytes each time.
using TFileContentPut = std::function<int(std::string_view piece)>;
using TFileContent = std::function<int(const TFileContentPut& put)>;
TFileWriteResult WriteFileSafely(std::string_view path, const TFileContent& content, TFileWriteOptions options = {});

// Why a write failed, in German (code page 850) and without the file's name, for a message
// that names the file itself: "ist ein Verzeichnis", "Schreibfehler: <system text>" ...
// Empty for a result without failure.
std::string FileWriteErrorText(const TFileWriteResult& result);

// The message for one of the program's own files that was refused when it was opened
// without following a link (see stRegularOnly in framework/core/stream.h): "Die Datei
// <name> ist eine symbolische Verkn\x81pfung und wird nicht benutzt." (ELOOP), or
// "... keine gew\x94hnliche Datei ..." (ENXIO: a FIFO, a device, a socket). Empty for any
// other errno value (a directory has messages of its own).
std::string RefusedFileText(std::string_view name, int err);
// The same for a write with NoFollow that was refused (IsLink, NotAFile).
std::string RefusedFileText(std::string_view name, const TFileWriteResult& result);

// Keeps the file path names also under keptName (in one directory):
// a hard link to it, or a copy where the file system makes no links; an existing keptName
// is replaced in one step. False when neither could be made.
bool KeepCopyAs(std::string_view path, std::string_view keptName);

// The backup name of path: its directory, its name without the extension, ".BAK"
// ("a/TEXT.TXT" and "a/TEXT" give "a/TEXT.BAK"; a leading dot belongs to the name).
std::string BackupFileName(std::string_view path);

// The directory part of path, up to and including its last "/"; "" when it has none
// ("/usr/bin/klx" gives "/usr/bin/", "/klx" gives "/", "klx" gives "").
std::string DirectoryOf(std::string_view path);

// Writes all of bytes to fd, going on after interruptions and short writes. On a
// non-blocking descriptor (a pipe to a command) it waits for room, at most stallTimeoutMs
// milliseconds at a time (negative: without limit). Returns 0, or the errno value of the
// failure (ETIMEDOUT when the reader stalled, EPIPE when it went away).
int WriteAll(int fd, std::string_view bytes, int stallTimeoutMs = -1);
