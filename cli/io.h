#pragma once

// The batch command's files: a table read from a file or standard input, the answer written to
// standard output.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "csv.h"

namespace zentorra::batch {

class FileSource : public ByteSource {
public:
    explicit FileSource(std::FILE* file) : file_(file)
    {
        // Only a regular file reads the same twice; a pipe, a terminal or a device does not.
        struct stat status;
        if (::fstat(::fileno(file), &status) == 0 && S_ISREG(status.st_mode))
            start_ = std::ftell(file);
    }
    std::size_t read(char* buffer, std::size_t size) override
    {
        const std::size_t n = std::fread(buffer, 1, size, file_);
        if (n == 0 && std::ferror(file_)) {
            failed_ = true;
            reason_ = std::strerror(errno);
        }
        return n;
    }
    bool failed() const override { return failed_; }
    bool restart() override
    {
        if (start_ < 0)
            return false;
        if (std::fseek(file_, start_, SEEK_SET) != 0) {
            failed_ = true;
            reason_ = std::strerror(errno);
            return false;
        }
        std::clearerr(file_);
        return true;
    }
    // Why the file could not be read, as the system says it.
    const std::string& reason() const { return reason_; }

private:
    std::FILE* file_;
    long start_ = -1; // where the stream began, for a regular file
    bool failed_ = false;
    std::string reason_;
};

class FileSink : public ByteSink {
public:
    explicit FileSink(std::FILE* file) : file_(file) {}
    bool write(std::string_view bytes) override
    {
        return std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size();
    }
    bool flush() override { return std::fflush(file_) == 0; }
    int descriptor() const override { return ::fileno(file_); }

private:
    std::FILE* file_;
};

} // namespace zentorra::batch
