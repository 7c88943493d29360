/*
 * Replaces a file by writing a hidden temporary beside it and renaming that over the target, and
 * reads regular files up to a size limit, with a small POSIX or Windows shim under each system
 * call. An AtomicFile is used as open, then any number of write calls, then commit. The first
 * failure sets failed_, which later calls honour, and keeps its reason in error_. discard, run by
 * the destructor and by commit when a step fails, closes the descriptor and removes only the
 * temporary this object created.
 */
#include "files/atomic_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <sys/types.h>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <io.h>
#else
#include <climits>
#include <cstdlib>
#include <unistd.h>
#endif

namespace zentorra::files {

namespace {

#ifdef _WIN32
// Converts UTF-8 to UTF-16 for the wide Windows calls: the first pass measures the result, the
// second fills it.
std::wstring wide(const std::string& text)
{
    if (text.empty())
        return {};
    const int size = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
    return out;
}

using Status = struct _stat64;
int statOf(const std::string& path, Status& status)
{
    return ::_wstat64(wide(path).c_str(), &status);
}
int openExclusive(const std::string& path)
{
    return ::_wopen(wide(path).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                    _S_IREAD | _S_IWRITE);
}
int openForReading(const std::string& path)
{
    return ::_wopen(wide(path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}
int removeFile(const std::string& path)
{
    return ::_wunlink(wide(path).c_str());
}
bool replaceFile(const std::string& from, const std::string& to)
{
    // REPLACE_EXISTING lets the move land on an existing target; WRITE_THROUGH makes the call
    // return only after the move has been flushed.
    if (::MoveFileExW(wide(from).c_str(), wide(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    // MoveFileExW reports through GetLastError, not errno, so every failure here is reported as
    // EACCES.
    errno = EACCES;
    return false;
}
int syncFile(int fd)
{
    return ::_commit(fd);
}
#define ZENTORRA_S_ISREG(m) (((m)&_S_IFMT) == _S_IFREG)
#define ZENTORRA_S_ISDIR(m) (((m)&_S_IFMT) == _S_IFDIR)
#else
using Status = struct stat;
int statOf(const std::string& path, Status& status)
{
    return ::stat(path.c_str(), &status);
}
int openExclusive(const std::string& path)
{
    // O_EXCL with O_CREAT fails on any name that exists, a link too: nothing is followed.
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}
int openForReading(const std::string& path)
{
    // Non-blocking, so that a FIFO replacing the file after the check cannot hang the caller.
    return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}
int removeFile(const std::string& path)
{
    return ::unlink(path.c_str());
}
// std::rename replaces an existing target in one step on POSIX systems.
bool replaceFile(const std::string& from, const std::string& to)
{
    return std::rename(from.c_str(), to.c_str()) == 0;
}
int syncFile(int fd)
{
    return ::fsync(fd);
}
#define ZENTORRA_S_ISREG(m) S_ISREG(m)
#define ZENTORRA_S_ISDIR(m) S_ISDIR(m)
#endif

std::string reasonOf(int error)
{
    return std::strerror(error);
}

// Keeps the trailing separator, so the folder and the name concatenate back to the path: "a/b.txt"
// gives "a/". A bare name gives an empty folder.
std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Twelve characters from a 36-symbol alphabet, drawn from a generator that each thread seeds once.
std::string randomSuffix()
{
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string suffix;
    for (int i = 0; i < 12; ++i)
        suffix += kDigits[generator() % (sizeof kDigits - 1)];
    return suffix;
}

} // namespace

AtomicFile::AtomicFile(std::string path) : path_(std::move(path)), target_(path_) {}

AtomicFile::~AtomicFile()
{
    discard();
}

// Records the reason and sets the sticky flag; it returns false so that callers can write return
// fail(...).
bool AtomicFile::fail(int reason)
{
    failed_ = true;
    error_ = reasonOf(reason);
    return false;
}

bool AtomicFile::open()
{
    discard();
    failed_ = false;
    error_.clear();
    target_ = path_;
#if !defined(_WIN32) && !defined(__wasi__)
    // A link is written through, as an editor does: the file it names is replaced, not the link.
    struct stat link;
    // If realpath fails, target_ stays the link's own path, and the rename then replaces the link
    // itself.
    if (::lstat(path_.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        if (char* resolved = ::realpath(path_.c_str(), nullptr)) {
            target_ = resolved;
            std::free(resolved);
        }
    }
#endif
    Status existing;
    const bool exists = statOf(target_, existing) == 0;
    if (exists && ZENTORRA_S_ISDIR(existing.st_mode))
        return fail(EISDIR);
    // A device, FIFO or socket at the path is refused, because the rename would replace it with a
    // plain file.
    if (exists && !ZENTORRA_S_ISREG(existing.st_mode)) {
        failed_ = true;
        error_ = "not a regular file";
        return false;
    }
    const std::string folder = folderOf(target_);
    const std::string name = target_.substr(folder.size());
    for (int attempt = 0; attempt < 100; ++attempt) {
        // For "/data/x.txt" this is "/data/.x.txt.<12 characters>.tmp", in the target's own
        // folder, so that the rename stays on one file system.
        const std::string candidate = folder + "." + name + "." + randomSuffix() + ".tmp";
        descriptor_ = openExclusive(candidate);
        if (descriptor_ >= 0) {
            temporary_ = candidate;
            break;
        }
        // Only a name collision is retried, up to 100 times; any other error ends the open.
        if (errno != EEXIST)
            return fail(errno);
    }
    // All 100 names were taken.
    if (descriptor_ < 0)
        return fail(EEXIST);
#if !defined(_WIN32) && !defined(__wasi__)
    // The new file keeps the permissions of the one it replaces.
    if (exists)
        (void)::fchmod(descriptor_, existing.st_mode & 07777);
#endif
    return true;
}

// Loops over partial writes. Chunks are capped at 1 GiB so that the count fits the unsigned
// argument of _write. EINTR is retried, and a write of zero bytes is reported as ENOSPC.
bool AtomicFile::write(std::string_view bytes)
{
    if (failed_ || descriptor_ < 0)
        return false;
    while (!bytes.empty()) {
        const std::size_t chunk = std::min<std::size_t>(bytes.size(), std::size_t{1} << 30);
#ifdef _WIN32
        const auto n = ::_write(descriptor_, bytes.data(), static_cast<unsigned>(chunk));
#else
        const ssize_t n = ::write(descriptor_, bytes.data(), chunk);
#endif
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail(errno);
        if (n == 0)
            return fail(ENOSPC);
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool AtomicFile::commit()
{
    // A commit without a successful open keeps the earlier reason, if there is one, and otherwise
    // reports EBADF.
    if (descriptor_ < 0) {
        if (!failed_)
            fail(EBADF);
        return false;
    }
    // An earlier write failure: the temporary is removed and the target is left untouched.
    if (failed_) {
        const std::string reason = error_;
        discard();
        error_ = reason;
        return false;
    }
    // A disk that fills while the system writes back shows only here, or at the close.
    if (syncFile(descriptor_) != 0) {
        // errno is saved before discard, whose close and unlink may change it.
        const int reason = errno;
        discard();
        return fail(reason);
    }
#ifdef _WIN32
    const int closed = ::_close(descriptor_);
#else
    const int closed = ::close(descriptor_);
#endif
    // Cleared before the result is checked, so that discard does not close the descriptor a second
    // time.
    descriptor_ = -1;
    if (closed != 0) {
        const int reason = errno;
        discard();
        return fail(reason);
    }
    if (!replaceFile(temporary_, target_)) {
        const int reason = errno;
        discard();
        return fail(reason);
    }
    // The temporary now bears the target's name elsewhere, so the destructor's discard must find
    // nothing left to remove.
    temporary_.clear();
    return true;
}

// Can be called any number of times; after the first call it does nothing.
void AtomicFile::discard()
{
    if (descriptor_ >= 0) {
#ifdef _WIN32
        ::_close(descriptor_);
#else
        ::close(descriptor_);
#endif
        descriptor_ = -1;
    }
    // Only the file this object created is ever removed.
    if (!temporary_.empty()) {
        removeFile(temporary_);
        temporary_.clear();
    }
}

bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string& error)
{
    AtomicFile file(path);
    // The steps short-circuit, so error holds the reason of the first failing step, and the
    // destructor removes any temporary that is left.
    if (file.open() && file.write(bytes) && file.commit())
        return true;
    error = file.error();
    return false;
}

// On success, bytes holds the whole file. On any failure, bytes is empty and error gives the
// reason, and tooLarge, when given, tells whether the limit was the cause.
bool readRegularFile(const std::string& path, std::size_t limit, std::string& bytes, std::string& error, bool* tooLarge)
{
    if (tooLarge)
        *tooLarge = false;
    bytes.clear();
    Status status;
    if (statOf(path, status) != 0) {
        error = reasonOf(errno);
        return false;
    }
    const auto notRegular = [&](const Status& s) {
        error = ZENTORRA_S_ISDIR(s.st_mode) ? reasonOf(EISDIR) : std::string("not a regular file");
        return false;
    };
    // Looked at before opening: opening a device or a FIFO may block or have effects of its own.
    if (!ZENTORRA_S_ISREG(status.st_mode))
        return notRegular(status);
    const int fd = openForReading(path);
    if (fd < 0) {
        error = reasonOf(errno);
        return false;
    }
    bool read = true;
#ifdef _WIN32
    if (::_fstat64(fd, &status) != 0 || !ZENTORRA_S_ISREG(status.st_mode))
        read = notRegular(status);
#else
    // Checked again on the open descriptor, since the path may name another object than the one
    // stat saw.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        read = notRegular(status);
#endif
    // The size the file claims is not trusted: at most one byte beyond the limit is read.
    char buffer[1 << 16];
    while (read && bytes.size() <= limit) {
        // Asks only for what could still reach limit + 1 bytes. With a limit of 10 the reads stop
        // after 11 bytes, and those 11 mark the file as too large.
        const std::size_t wanted = std::min(sizeof buffer, limit + 1 - bytes.size());
#ifdef _WIN32
        const auto n = ::_read(fd, buffer, static_cast<unsigned>(wanted));
#else
        const ssize_t n = ::read(fd, buffer, wanted);
#endif
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = reasonOf(errno);
            read = false;
        } else if (n == 0) {
            break;
        } else {
            bytes.append(buffer, static_cast<std::size_t>(n));
        }
    }
#ifdef _WIN32
    ::_close(fd);
#else
    ::close(fd);
#endif
    // A file of exactly limit bytes passes; one more byte fails with EFBIG.
    if (read && bytes.size() > limit) {
        if (tooLarge)
            *tooLarge = true;
        error = reasonOf(EFBIG);
        read = false;
    }
    if (!read)
        bytes.clear();
    return read;
}

// Wraps the path in double quotes and writes newline, carriage return and tab as \n, \r and \t.
// Other control bytes and DEL become \xHH, so 0x1B is written \x1B. Bytes from 0x80 up pass
// unchanged, so UTF-8 names survive.
std::string quotedPath(std::string_view path)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text = "\"";
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n')
            text += "\\n";
        else if (c == '\r')
            text += "\\r";
        else if (c == '\t')
            text += "\\t";
        else if (byte < 0x20 || byte == 0x7F)
            text += std::string("\\x") + kHex[byte >> 4] + kHex[byte & 0xF];
        else
            text += c;
    }
    return text + "\"";
}

// True when both paths resolve, following links, to the same device and inode. It is false if
// either stat fails, and always false on Windows.
bool sameFile(const std::string& a, const std::string& b)
{
#ifdef _WIN32
    (void)a;
    (void)b;
    return false; // no inode to compare; the names are compared by the caller
#else
    struct stat first;
    struct stat second;
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
#endif
}

// Whether the descriptor is open on the file that the path names now, compared by device and
// inode.
bool isOpenOn(const std::string& path, int fd)
{
#ifdef _WIN32
    (void)path;
    (void)fd;
    return false;
#else
    struct stat file;
    struct stat open;
    return ::stat(path.c_str(), &file) == 0 && ::fstat(fd, &open) == 0 && file.st_dev == open.st_dev &&
           file.st_ino == open.st_ino;
#endif
}

bool isFolder(const std::string& path)
{
    Status status;
    // A path that cannot be stat'ed counts as no folder.
    return statOf(path, status) == 0 && ZENTORRA_S_ISDIR(status.st_mode);
}

} // namespace zentorra::files
