#pragma once

// Every file the program writes (member files, sheets, books) goes through AtomicFile: the bytes
// go to a temporary file beside the target, every write and the final flush are checked, and only
// a complete file is renamed over the target. On any failure the old file stays byte for byte as
// it was and the error names the system's reason ("No space left on device").

#include <cstddef>
#include <string>
#include <string_view>

namespace zentorra::files {

class AtomicFile {
public:
    explicit AtomicFile(std::string path); // UTF-8
    ~AtomicFile();                         // a file not committed is discarded
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary file. Refuses a target that is a folder or another non-regular file.
    bool open();
    // False once any write has failed; later writes are dropped.
    bool write(std::string_view bytes);
    // Flushes, closes and renames the temporary file over the target.
    bool commit();
    // Removes the temporary file, if any; the target is untouched.
    void discard();

    bool isOpen() const { return descriptor_ >= 0; }
    const std::string& path() const { return path_; }
    // "<reason>" as the system gives it, after a call returned false.
    const std::string& error() const { return error_; }

private:
    bool fail(int reason);

    std::string path_;   // the target as given
    std::string target_; // the file that will be replaced: the target, a link resolved
    std::string temporary_;
    int descriptor_ = -1;
    bool failed_ = false;
    std::string error_;
};

// The whole of `bytes` at `path`, atomically; false with `error` (the system's reason).
bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string& error);

// Reads a regular file, at most `limit` bytes: a device, a FIFO or a folder is refused without
// blocking, and a file longer than `limit` is refused whatever size it claims. `tooLarge` tells
// that refusal apart; `error` holds the system's reason for the others.
bool readRegularFile(const std::string& path, std::size_t limit, std::string& bytes, std::string& error,
                     bool* tooLarge = nullptr);

// A path in double quotes for a one-line message: line ends, tabs and other control characters as
// escapes, so that a name can neither break the line nor steer the terminal.
std::string quotedPath(std::string_view path);

// True when both name the same existing file (same device and inode); false when either is missing.
bool sameFile(const std::string& a, const std::string& b);
// True when `path` is the file open on descriptor `fd` (standard output, say).
bool isOpenOn(const std::string& path, int fd);
// True when `path` names a folder.
bool isFolder(const std::string& path);

} // namespace zentorra::files
