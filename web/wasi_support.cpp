// What WebAssembly's C and C++ libraries lack and the core and the batch still name: the throw
// of an exception, and a temporary file.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" {

// Nothing unwinds here: the calculations keep their faults by value, so only a broken invariant
// or memory run out gets to a throw, and the program ends there.
void* __cxa_allocate_exception(std::size_t) noexcept
{
    std::abort();
}

[[noreturn]] void __cxa_throw(void*, void*, void (*)(void*))
{
    std::abort();
}

} // extern "C"

namespace {

// A temporary file in memory, growing as it is written, for the sheets a book sets aside.
struct MemoryFile {
    std::string bytes;
    std::size_t at = 0;
};

ssize_t readMemory(void* cookie, char* buffer, std::size_t size)
{
    auto* file = static_cast<MemoryFile*>(cookie);
    const std::size_t n = file->at < file->bytes.size() ? std::min(size, file->bytes.size() - file->at) : 0;
    std::memcpy(buffer, file->bytes.data() + file->at, n);
    file->at += n;
    return static_cast<ssize_t>(n);
}

ssize_t writeMemory(void* cookie, const char* buffer, std::size_t size)
{
    auto* file = static_cast<MemoryFile*>(cookie);
    if (file->bytes.size() < file->at + size)
        file->bytes.resize(file->at + size);
    std::memcpy(file->bytes.data() + file->at, buffer, size);
    file->at += size;
    return static_cast<ssize_t>(size);
}

int seekMemory(void* cookie, off_t* offset, int whence)
{
    auto* file = static_cast<MemoryFile*>(cookie);
    const off_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? static_cast<off_t>(file->at)
                                            : static_cast<off_t>(file->bytes.size());
    if (*offset < -base)
        return -1;
    file->at = static_cast<std::size_t>(base + *offset);
    *offset = static_cast<off_t>(file->at);
    return 0;
}

int closeMemory(void* cookie)
{
    delete static_cast<MemoryFile*>(cookie);
    return 0;
}

} // namespace

extern "C" std::FILE* tmpfile(void)
{
    auto* file = new MemoryFile;
    std::FILE* stream = fopencookie(file, "w+", {readMemory, writeMemory, seekMemory, closeMemory});
    if (!stream)
        delete file;
    return stream;
}
