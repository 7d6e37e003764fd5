#include "editor/safe_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>

namespace {

// Bounds the symbolic links followed, as the kernel does.
constexpr int kMaxLinks = 40;

// The directory part of path, up to and including its last "/"; "" when it has none.
std::string DirectoryOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

class TFd {
public:
    explicit TFd(int fd = -1) : fd_(fd) {}
    ~TFd() { Close(); }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    // False when closing reports an error (a network file system may report a failed
    // write only here).
    bool Close()
    {
        if (fd_ < 0) return true;
        const int r = ::close(fd_);
        fd_ = -1;
        return r == 0 || errno == EINTR;
    }

private:
    int fd_;
};

bool WriteAll(int fd, std::string_view bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool PWriteAll(int fd, std::string_view bytes, off_t& offset)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
        offset += n;
    }
    return true;
}

void SyncDirectory(const std::string& dir)
{
    TFd fd(::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Valid()) ::fsync(fd.Get());
}

// Creates a new, empty file with a name of its own in dir. With old, it gets old's owner
// (where allowed) and permission bits; without, the bits a new file gets (0666 less the
// umask). -1 with errno on failure.
int CreateTempFile(const std::string& dir, const struct stat* old, std::string& name)
{
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = dir + ".klx-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, old != nullptr ? 0600 : 0666);
        if (fd >= 0) {
            if (old != nullptr) {
                // Owner first: a change of owner clears the set-id bits that fchmod sets.
                // Another user's file written through its group becomes ours where the
                // owner cannot be kept.
                if (::fchown(fd, old->st_uid, old->st_gid) != 0) errno = 0;
                ::fchmod(fd, old->st_mode & 07777);
            }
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
    TFd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
    if (!in.Valid()) return false;
    TFd out(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode & 07777));
    if (!out.Valid()) return false;
    bool ok = true;
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(in.Get(), chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0) break;
        if (!WriteAll(out.Get(), std::string_view(chunk, static_cast<size_t>(n)))) {
            ok = false;
            break;
        }
    }
    ok = ok && ::fsync(out.Get()) == 0;
    ok = out.Close() && ok;
    if (!ok) ::unlink(to.c_str());
    return ok;
}

// Writes the text over the existing file target from its start (see the header): a
// regular file gets its blocks reserved first and is cut to the text's length.
TSaveOutcome WriteInPlace(const std::string& target, std::string_view first, std::string_view second, bool regular)
{
    TFd fd(::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
    if (!fd.Valid()) return TSaveOutcome::CreateFailed;
    if (!regular) {
        const bool ok = WriteAll(fd.Get(), first) && WriteAll(fd.Get(), second);
        return fd.Close() && ok ? TSaveOutcome::Saved : TSaveOutcome::WriteFailed;
    }
    const off_t length = static_cast<off_t>(first.size() + second.size());
    if (length > 0 && ::fallocate(fd.Get(), FALLOC_FL_KEEP_SIZE, 0, length) != 0 && errno != EOPNOTSUPP &&
        errno != ENOSYS)
        return TSaveOutcome::WriteFailed;  // the disk has no room: nothing is changed yet
    off_t offset = 0;
    bool ok = PWriteAll(fd.Get(), first, offset) && PWriteAll(fd.Get(), second, offset);
    ok = ok && ::ftruncate(fd.Get(), length) == 0 && ::fsync(fd.Get()) == 0;
    ok = fd.Close() && ok;
    return ok ? TSaveOutcome::Saved : TSaveOutcome::WriteFailed;
}

}  // namespace

std::string ResolveLinks(const std::string& path)
{
    std::string p = path;
    for (int i = 0; i < kMaxLinks; ++i) {
        struct stat st;
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
        char link[PATH_MAX];
        const ssize_t n = ::readlink(p.c_str(), link, sizeof link);
        if (n <= 0 || static_cast<size_t>(n) >= sizeof link) return p;
        const std::string to(link, static_cast<size_t>(n));
        p = to[0] == '/' ? to : DirectoryOf(p) + to;
    }
    return p;
}

std::string BackupFileName(const std::string& path)
{
    const std::string dir = DirectoryOf(path);
    std::string name = path.substr(dir.size());
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return dir + name + ".BAK";
}

TSaveReport SaveTextFile(const std::string& path, std::string_view first, std::string_view second, bool backup)
{
    TSaveReport report;
    const std::string target = ResolveLinks(path);
    const std::string dir = DirectoryOf(target);

    struct stat old;
    bool exists = ::stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) return report;  // CreateFailed: a path that cannot be reached
    if (exists) {
        if (S_ISCHR(old.st_mode)) {
            report.Outcome = WriteInPlace(target, first, second, false);
            return report;
        }
        // A write-protected file stays protected, although its directory would let us
        // replace it.
        if (!S_ISREG(old.st_mode) || ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return report;
    }
    const bool hardLinked = exists && old.st_nlink > 1;

    // The new text, safely on the disk beside the old one.
    std::string temp;
    TFd fd(CreateTempFile(dir, exists ? &old : nullptr, temp));
    if (!fd.Valid()) {
        // A directory that takes no new names may still hold a file that can be written.
        if (!exists || (errno != EACCES && errno != EPERM)) return report;
        temp.clear();
    } else {
        const bool written = WriteAll(fd.Get(), first) && WriteAll(fd.Get(), second) && ::fsync(fd.Get()) == 0;
        if (!fd.Close() || !written) {
            ::unlink(temp.c_str());
            report.Outcome = TSaveOutcome::WriteFailed;
            return report;
        }
    }
    const bool inPlace = hardLinked || temp.empty();

    std::string backupName;
    bool renamedToBackup = false;
    if (backup) {
        backupName = BackupFileName(target);
        struct stat st;
        if (::lstat(backupName.c_str(), &st) == 0 && ::unlink(backupName.c_str()) != 0) report.BackupDeleteFailed = true;
        // Editing X.BAK, the old file itself was just deleted.
        exists = ::stat(target.c_str(), &st) == 0;
        if (exists) {
            if (!inPlace)
                renamedToBackup = ::rename(target.c_str(), backupName.c_str()) == 0;
            else
                renamedToBackup = CopyFile(target, backupName, old.st_mode);
            report.BackupFailed = !renamedToBackup;
        }
    }

    if (inPlace && exists) {
        report.Outcome = WriteInPlace(target, first, second, true);
        if (!temp.empty()) ::unlink(temp.c_str());
        return report;
    }
    if (temp.empty()) return report;  // nothing to put in place of a file that is gone
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        // Put the old file back where the backup took it from.
        if (renamedToBackup) ::rename(backupName.c_str(), target.c_str());
        ::unlink(temp.c_str());
        return report;
    }
    SyncDirectory(dir);
    report.Outcome = TSaveOutcome::Saved;
    return report;
}
