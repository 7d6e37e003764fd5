#include "framework/system/file_service.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "framework/core/cp850.h"
#include "framework/system/directory.h"
#include "framework/system/posix_file.h"

namespace {

int WriteContent(int fd, const TFileContent& content)
{
    return content([fd](std::string_view piece) { return WriteAll(fd, piece); });
}

int PWriteAll(int fd, std::string_view bytes, off_t& offset)
{
    while (!bytes.empty()) {
        const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), offset);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : EIO;
        bytes.remove_prefix(static_cast<size_t>(n));
        offset += n;
    }
    return 0;
}

int SyncAndClose(TFileHandle& fd)
{
    const int err = ::fsync(fd.Get()) == 0 ? 0 : errno;
    const int closeErr = fd.Close();
    return err != 0 ? err : closeErr;
}

// Makes a rename in dir durable; the file is in place either way.
void SyncDirectory(const std::string& dir)
{
    TFileHandle fd(::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Valid()) ::fsync(fd.Get());
}

// path (the file system's name) followed through symbolic links to the name that is no
// link; a relative link target counts from the link's directory. 0, or the errno value of
// a link that cannot be followed.
int ResolveLinks(const std::string& path, std::string& target)
{
    target = path;
    for (int hops = 0;; ++hops) {
        struct stat st;
        if (::lstat(target.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;  // a file still to be made
        if (!S_ISLNK(st.st_mode)) return 0;
        if (hops == kMaxLinkHops) return ELOOP;
        std::string link(static_cast<size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1, '\0');
        const ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
        if (n < 0) return errno;
        if (n == 0) return ENOENT;
        if (static_cast<size_t>(n) >= link.size()) return ENAMETOOLONG;
        link.resize(static_cast<size_t>(n));
        target = link.front() == '/' ? link : DirectoryOf(target) + link;
    }
}

// Creates a new, empty file with a name of its own in dir. With old, it gets old's owner
// where allowed (the permission bits follow separately); without, the bits a new file gets
// (0666 less the umask). -1 with errno on failure.
int CreateTempFile(const std::string& dir, const struct stat* old, bool ownerOnly, std::string& name)
{
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = dir + ".klx-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                              old != nullptr || ownerOnly ? 0600 : 0666);
        if (fd >= 0) {
            // Another user's file written through its group becomes ours where the owner
            // cannot be kept.
            if (old != nullptr && ::fchown(fd, old->st_uid, old->st_gid) != 0) errno = 0;
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    errno = EEXIST;
    return -1;
}

// Copies the bytes of from into a new file to (which must not exist) with mode's
// permission bits, flushed. On failure a partly written to is removed.
bool CopyFile(const std::string& from, const std::string& to, mode_t mode)
{
    TFileHandle in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
    if (!in.Valid()) return false;
    TFileHandle out(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode & 07777));
    if (!out.Valid()) return false;
    std::string chunk(65536, '\0');
    int err = ReadAll(in.Get(), chunk, [&out](std::string_view piece) { return WriteAll(out.Get(), piece); });
    if (err == 0) err = SyncAndClose(out);
    if (err != 0) ::unlink(to.c_str());
    return err == 0;
}

// A second name beside target for the old file, so that it becomes the backup without
// ever being missing: a hard link, or a copy (with copy set, or where the file system makes
// no links). False when neither could be made.
bool PrepareBackup(const std::string& target, const struct stat& old, bool copy, std::string& name)
{
    static unsigned counter = 0;
    const std::string dir = DirectoryOf(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = dir + ".klx-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".bak";
        if (!copy) {
            if (::link(target.c_str(), name.c_str()) == 0) return true;
            if (errno == EEXIST) continue;
        }
        if (CopyFile(target, name, old.st_mode)) return true;
        if (errno != EEXIST) return false;
    }
    return false;
}

// Gives the prepared backup its name, replacing an older backup in one step.
void CommitBackup(const std::string& prepared, const std::string& backupName, TFileWriteResult& result)
{
    if (prepared.empty()) return;
    if (::rename(prepared.c_str(), backupName.c_str()) == 0) return;
    ::unlink(prepared.c_str());
    result.BackupDeleteFailed = result.BackupFailed = true;  // the old backup stands in the way
}

// Writes the content over the existing file target from its start (see the header, step 5): a
// regular file gets its blocks reserved first and is cut to the new length.
void WriteInPlace(const std::string& target, const TFileContent& content, bool regular, TFileWriteResult& result)
{
    TFileHandle fd(::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
    if (!fd.Valid()) {
        result.Failure = TFileWriteFailure::NotWritable;
        result.Error = errno;
        return;
    }
    int err = 0;
    if (!regular) {
        err = WriteContent(fd.Get(), content);
        const int closeErr = fd.Close();
        if (err == 0) err = closeErr;
    } else {
        off_t length = 0;
        err = content([&length](std::string_view piece) {
            length += static_cast<off_t>(piece.size());
            return 0;
        });
        if (err == 0 && length > 0 && ::fallocate(fd.Get(), FALLOC_FL_KEEP_SIZE, 0, length) != 0 && errno != EOPNOTSUPP &&
            errno != ENOSYS) {
            err = errno;  // the disk has no room: nothing is changed yet
        } else if (err == 0) {
            off_t offset = 0;
            err = content([&](std::string_view piece) { return PWriteAll(fd.Get(), piece, offset); });
            if (err == 0 && ::ftruncate(fd.Get(), length) != 0) err = errno;
            if (err == 0) err = SyncAndClose(fd);
        }
    }
    if (err != 0) {
        result.Failure = TFileWriteFailure::WriteFailed;
        result.Error = err;
    }
}

TFileWriteResult& Fail(TFileWriteResult& result, TFileWriteFailure failure, int err)
{
    result.Failure = failure;
    result.Error = err;
    return result;
}

// Gives the new file temp the name target unless target exists by then. 0, or the errno
// value of the failure (EEXIST when target was taken).
int RenameWithoutReplacing(const std::string& temp, const std::string& target)
{
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
    // A file system without that kind of rename: a second link fails just as well.
    if (::link(temp.c_str(), target.c_str()) != 0) return errno;
    ::unlink(temp.c_str());
    return 0;
}

// One run of WriteFileSafely: what it found and made so far (the steps in the header).
struct TSafeWrite {
    const TFileContent& Content;
    TFileWriteOptions Options;
    TFileWriteResult Result;
    std::string Target, Dir;  // T and its directory
    struct stat Old {};
    bool Exists = false;
    std::string Temp;  // the new file beside T; empty when the directory took none
    int CreateError = 0;
    std::string BackupName, Backup;  // B, and the old T's second name that becomes B

    TSafeWrite(const TFileContent& content, TFileWriteOptions options) : Content(content), Options(options) {}
};

// Ends the write with failure (false, for the steps' answers).
bool Refuse(TSafeWrite& w, TFileWriteFailure failure, int err)
{
    Fail(w.Result, failure, err);
    return false;
}

// Steps 1, 6 and 7: the file T that path names. False (with the failure) when it is
// refused.
bool FindTarget(std::string_view path, TSafeWrite& w)
{
    if (w.Options.NewOnly) {
        struct stat st;
        if (::lstat(std::string(path).c_str(), &st) == 0) return Refuse(w, TFileWriteFailure::Exists, EEXIST);
        if (errno != ENOENT) return Refuse(w, TFileWriteFailure::Unreachable, errno);
    }
    if (w.Options.NoFollow) {
        struct stat st;
        w.Target = std::string(path);
        if (::lstat(w.Target.c_str(), &st) == 0) {
            if (S_ISLNK(st.st_mode)) return Refuse(w, TFileWriteFailure::IsLink, ELOOP);
            if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) return Refuse(w, TFileWriteFailure::NotAFile, 0);
        }
    } else if (const int err = ResolveLinks(std::string(path), w.Target)) {
        return Refuse(w, TFileWriteFailure::Unreachable, err);
    }
    w.Dir = DirectoryOf(w.Target);
    return true;
}

// Step 1: what is there now. False when the write ends here: T is refused, or it is a
// character device written directly (step 5).
bool LookAtTarget(TSafeWrite& w)
{
    w.Exists = ::stat(w.Target.c_str(), &w.Old) == 0;
    if (!w.Exists && errno != ENOENT) return Refuse(w, TFileWriteFailure::Unreachable, errno);
    if (!w.Exists) return true;
    if (S_ISDIR(w.Old.st_mode)) return Refuse(w, TFileWriteFailure::IsDirectory, EISDIR);
    if (S_ISCHR(w.Old.st_mode) && w.Options.InPlace) {
        WriteInPlace(w.Target, w.Content, false, w.Result);
        return false;
    }
    if (!S_ISREG(w.Old.st_mode)) return Refuse(w, TFileWriteFailure::NotAFile, 0);
    // A write-protected file stays protected, although its directory would let us
    // replace it.
    if (::faccessat(AT_FDCWD, w.Target.c_str(), W_OK, AT_EACCESS) != 0)
        return Refuse(w, TFileWriteFailure::NotWritable, errno);
    return true;
}

// Step 2: the new bytes, safely on the disk beside the old ones. False (with the failure)
// when they cannot be; a directory that takes no new names leaves Temp empty where T may
// still be written in place.
bool WriteNewFile(TSafeWrite& w)
{
    TFileHandle fd(CreateTempFile(w.Dir, w.Exists ? &w.Old : nullptr, w.Options.OwnerOnly, w.Temp));
    w.CreateError = fd.Valid() ? 0 : errno;
    if (!fd.Valid()) {
        if (!w.Options.InPlace || !w.Exists || (w.CreateError != EACCES && w.CreateError != EPERM))
            return Refuse(w, TFileWriteFailure::CreateFailed, w.CreateError);
        w.Temp.clear();
        return true;
    }
    // Owner first (in CreateTempFile): a change of owner clears the set-id bits.
    if (w.Exists && ::fchmod(fd.Get(), w.Old.st_mode & 07777) != 0) {
        Fail(w.Result, TFileWriteFailure::ModeNotKept, errno);
    } else if (int err = WriteContent(fd.Get(), w.Content); err != 0 || (err = SyncAndClose(fd)) != 0) {
        Fail(w.Result, TFileWriteFailure::WriteFailed, err);
    }
    if (w.Result.Ok()) return true;
    ::unlink(w.Temp.c_str());
    return false;
}

// Step 3: a second name for the old file (a copy where it is written in place), which
// becomes the backup's name once the new bytes are in. A file named like its own backup
// gets none: it would have to go before its replacement is in place.
void PrepareBackupOf(TSafeWrite& w, bool inPlace)
{
    if (w.Options.Backup && w.Exists && (w.BackupName = BackupFileName(w.Target)) != w.Target &&
        !PrepareBackup(w.Target, w.Old, inPlace, w.Backup)) {
        w.Result.BackupFailed = true;
        w.Backup.clear();
    }
}

// Step 5: over the old file, keeping it.
void WriteOverOldFile(TSafeWrite& w)
{
    CommitBackup(w.Backup, w.BackupName, w.Result);  // first: the old bytes are safe before they change
    WriteInPlace(w.Target, w.Content, true, w.Result);
    if (!w.Temp.empty()) ::unlink(w.Temp.c_str());
}

// Step 6: the new file takes the name only while nothing else has.
bool CreateNewFile(TSafeWrite& w)
{
    if (const int err = RenameWithoutReplacing(w.Temp, w.Target)) {
        ::unlink(w.Temp.c_str());
        return Refuse(w, err == EEXIST ? TFileWriteFailure::Exists : TFileWriteFailure::ReplaceFailed, err);
    }
    return true;
}

// Step 4: the new file in place of the old one, whole.
bool ReplaceWholeFile(TSafeWrite& w)
{
    if (::rename(w.Temp.c_str(), w.Target.c_str()) == 0) return true;
    const int err = errno;
    // The old file never left its place; the old backup stays as it was.
    if (!w.Backup.empty()) ::unlink(w.Backup.c_str());
    ::unlink(w.Temp.c_str());
    return Refuse(w, TFileWriteFailure::ReplaceFailed, err);
}

}  // namespace

TFileWriteResult WriteFileSafely(std::string_view path, std::initializer_list<std::string_view> parts,
                                 TFileWriteOptions options)
{
    return WriteFileSafely(
        path,
        [parts](const TFileContentPut& put) {
            for (std::string_view part : parts)
                if (const int err = put(part)) return err;
            return 0;
        },
        options);
}

TFileWriteResult WriteFileSafely(std::string_view path, const TFileContent& content, TFileWriteOptions options)
{
    TSafeWrite w(content, options);
    if (w.Options.NewOnly) w.Options.Backup = w.Options.InPlace = false;
    if (!FindTarget(path, w) || !LookAtTarget(w) || !WriteNewFile(w)) return w.Result;
    const bool inPlace = w.Temp.empty() || (w.Options.InPlace && w.Exists && w.Old.st_nlink > 1);
    PrepareBackupOf(w, inPlace);
    if (inPlace && w.Exists) {
        WriteOverOldFile(w);
        return w.Result;
    }
    if (w.Temp.empty()) return Fail(w.Result, TFileWriteFailure::CreateFailed, w.CreateError);  // nothing to put there
    if (w.Options.NewOnly ? CreateNewFile(w) : ReplaceWholeFile(w)) {
        CommitBackup(w.Backup, w.BackupName, w.Result);
        SyncDirectory(w.Dir);
    }
    return w.Result;
}

std::string FileWriteErrorText(const TFileWriteResult& result)
{
    const char* step = "";
    switch (result.Failure) {
    case TFileWriteFailure::None:
        return {};
    case TFileWriteFailure::IsDirectory:
        return "ist ein Verzeichnis";
    case TFileWriteFailure::NotAFile:
        return "ist keine gew\x94hnliche Datei";
    case TFileWriteFailure::Unreachable:
    case TFileWriteFailure::NotWritable:
        break;
    case TFileWriteFailure::CreateFailed:
        step = "neue Datei nicht anlegbar";
        break;
    case TFileWriteFailure::ModeNotKept:
        step = "Rechte nicht \x81" "bertragbar";
        break;
    case TFileWriteFailure::WriteFailed:
        step = "Schreibfehler";
        break;
    case TFileWriteFailure::ReplaceFailed:
        step = "Ersetzen fehlgeschlagen";
        break;
    case TFileWriteFailure::Exists:
        return "existiert bereits";
    case TFileWriteFailure::IsLink:
        return "ist eine symbolische Verkn\x81pfung";
    }
    // The system's text of the error, converted for a message that is otherwise code page 850.
    const std::string reason = result.Error != 0 ? Utf8ToCp850(std::strerror(result.Error)) : std::string();
    if (*step == '\0') return reason.empty() ? "Fehler" : reason;
    return reason.empty() ? std::string(step) : std::string(step) + ": " + reason;
}

std::string RefusedFileText(std::string_view name, int err)
{
    const char* what = err == ELOOP                     ? "eine symbolische Verkn\x81pfung"
                       : err == ENXIO ? "keine gew\x94hnliche Datei"
                                                        : nullptr;
    if (what == nullptr) return {};
    return "Die Datei " + NameForDisplay(name) + " ist " + what + " und wird nicht benutzt.";
}

bool KeepCopyAs(std::string_view path, std::string_view keptName)
{
    const std::string from(path), to(keptName);
    struct stat st;
    std::string prepared;
    if (::lstat(from.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || !PrepareBackup(from, st, false, prepared))
        return false;
    if (::rename(prepared.c_str(), to.c_str()) == 0) return true;
    ::unlink(prepared.c_str());
    return false;
}

std::string RefusedFileText(std::string_view name, const TFileWriteResult& result)
{
    return RefusedFileText(name, result.Failure == TFileWriteFailure::IsLink     ? ELOOP
                                 : result.Failure == TFileWriteFailure::NotAFile ? ENXIO
                                                                                 : 0);
}

std::string BackupFileName(std::string_view path)
{
    std::string dir, name, ext;
    FSplit(path, dir, name, ext);
    return dir + name + ".BAK";
}

std::string DirectoryOf(std::string_view path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

int WriteAll(int fd, std::string_view bytes, int stallTimeoutMs)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{fd, POLLOUT, 0};
            int r;
            do r = ::poll(&p, 1, stallTimeoutMs);
            while (r < 0 && errno == EINTR);
            if (r < 0) return errno;
            if (r == 0) return ETIMEDOUT;
            continue;
        }
        return n < 0 ? errno : EIO;
    }
    return 0;
}
