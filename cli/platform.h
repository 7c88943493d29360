#pragma once

// What the batch command needs from the system that Windows does differently: the command line
// and file names in UTF-8, GB18030 through the system's own converter, and standard streams that
// pass bytes through unchanged (its C runtime would otherwise turn "\n" into "\r\n" on output and
// "\r\n" into "\n" on input, and stop reading at a Ctrl-Z byte), so that a table gives the same
// bytes on every system.

#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#endif
#ifdef __wasi__
#include <sys/stat.h>
#endif

namespace zentorra::batch {

#ifdef _WIN32
namespace detail {

inline std::wstring wideFromUtf8(std::string_view text)
{
    if (text.empty())
        return {};
    const int size = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

inline std::string utf8FromWide(std::wstring_view wide)
{
    if (wide.empty())
        return {};
    const int size =
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size, nullptr, nullptr);
    return text;
}

} // namespace detail
#endif

#ifdef _WIN32
// Windows' code page for GB18030. Not every Windows-like system has it (Wine has none).
inline constexpr UINT kGb18030CodePage = 54936;

inline bool systemDecodesGb18030()
{
    return ::IsValidCodePage(kGb18030CodePage) != 0;
}

// Appends `bytes`, whole GB18030 characters, to `out` as UTF-8. False, with `out` unchanged, when
// any of them is no GB18030 text.
inline bool appendGb18030AsUtf8(std::string_view bytes, std::string& out)
{
    if (bytes.empty())
        return true;
    const int length = static_cast<int>(bytes.size());
    const int size = ::MultiByteToWideChar(kGb18030CodePage, MB_ERR_INVALID_CHARS, bytes.data(), length, nullptr, 0);
    if (size <= 0)
        return false;
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    if (::MultiByteToWideChar(kGb18030CodePage, MB_ERR_INVALID_CHARS, bytes.data(), length, wide.data(), size) != size)
        return false;
    out += detail::utf8FromWide(wide);
    return true;
}
#endif

#ifdef __wasi__
// WebAssembly's C library has no GB18030 converter: the page or Node that runs the module lends
// its own (TextDecoder). Returns the UTF-8 length written, or -1 for bytes that are no GB18030
// text or an `out` too small.
extern "C" __attribute__((import_module("zentorra"), import_name("gb18030_to_utf8"))) int
zentorraGb18030ToUtf8(const char* bytes, int length, char* out, int room);

inline bool systemDecodesGb18030()
{
    return true;
}

inline bool appendGb18030AsUtf8(std::string_view bytes, std::string& out)
{
    if (bytes.empty())
        return true;
    const std::size_t start = out.size();
    // Two bytes become at most three of UTF-8, four at most four.
    out.resize(start + bytes.size() * 2);
    const int written = zentorraGb18030ToUtf8(bytes.data(), static_cast<int>(bytes.size()), out.data() + start,
                                              static_cast<int>(bytes.size() * 2));
    out.resize(written < 0 ? start : start + static_cast<std::size_t>(written));
    return written >= 0;
}
#endif

// Standard input, output and error in binary mode: bytes in and out exactly as the table has them.
inline void useBinaryStandardStreams()
{
#ifdef _WIN32
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
}

// A message in UTF-8 on standard error. A Windows console shows bytes in its own code page (936,
// say), in which a Chinese file name in UTF-8 is garbled: there the text goes to the console as
// UTF-16. Redirected to a file or a pipe, the bytes go out as they are, the same as elsewhere.
inline void writeToStandardError(std::string_view text)
{
#ifdef _WIN32
    const HANDLE console = ::GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    if (console != nullptr && console != INVALID_HANDLE_VALUE && ::GetConsoleMode(console, &mode) != 0) {
        std::fflush(stderr);
        const std::wstring wide = detail::wideFromUtf8(text);
        DWORD written = 0;
        if (::WriteConsoleW(console, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) != 0)
            return;
    }
#endif
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

// The arguments after the program name, in UTF-8. Windows hands `argv` over in the ANSI code page,
// which cannot hold every file name, so there they are taken from the wide command line.
inline std::vector<std::string> utf8Arguments(int argc, char** argv)
{
    std::vector<std::string> args;
#ifdef _WIN32
    (void)argc;
    (void)argv;
    int count = 0;
    if (wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count)) {
        for (int i = 1; i < count; ++i)
            args.push_back(detail::utf8FromWide(wide[i]));
        ::LocalFree(wide);
    }
#else
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
#endif
    return args;
}

// Opens a file named in UTF-8 for reading bytes; nullptr with errno set when it cannot. A folder
// fails with EISDIR on every system (Windows itself refuses it as access denied).
inline std::FILE* openForReading(const std::string& path)
{
#ifdef _WIN32
    const std::wstring widePath = detail::wideFromUtf8(path);
    std::FILE* file = ::_wfopen(widePath.c_str(), L"rb");
    if (!file) {
        const int reason = errno;
        const DWORD attributes = ::GetFileAttributesW(widePath.c_str());
        errno = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) ? EISDIR : reason;
    }
    return file;
#else
    std::FILE* file = std::fopen(path.c_str(), "rb");
#ifdef __wasi__
    // WASI opens a folder, then refuses to read it as a lack of rights.
    struct stat status;
    if (file && ::fstat(::fileno(file), &status) == 0 && S_ISDIR(status.st_mode)) {
        std::fclose(file);
        errno = EISDIR;
        return nullptr;
    }
#endif
    return file;
#endif
}

} // namespace zentorra::batch
