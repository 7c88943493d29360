// What WebAssembly's C library lacks and the batch still names: a temporary file; and a quicker
// round() than the C library's.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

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

// round() as the standard has it, half away from zero, from WebAssembly's own f64.trunc: the C
// library's goes through a volatile add, and the calculations round every value they show. x - t
// is exact (the fraction of x), so the answer is the C library's to the bit, NaN, infinities and
// -0 included.
extern "C" double round(double x)
{
    const double t = __builtin_trunc(x);
    return __builtin_fabs(x - t) >= 0.5 ? t + __builtin_copysign(1.0, x) : t;
}
