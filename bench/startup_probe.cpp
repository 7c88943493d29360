// Preloaded into a program that startup_timer starts with --frame: the first time the program
// sends the pixels of a window to the X server (its first frame, painted whole), it writes the
// monotonic clock and the CPU time it has used, in nanoseconds, to the descriptor named by
// STARTUP_PROBE_FD, then lets the call through; with STARTUP_PROBE_EXIT set it ends the program
// there instead (startup.sh --instructions counts what a program runs up to its first frame). Qt's
// xcb backing store sends its frames with one of these calls.

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

std::atomic<bool> reported{false};

long long nanoseconds(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<long long>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

void reportFirstFrame()
{
    if (reported.exchange(true))
        return;
    const long long wallNs = nanoseconds(CLOCK_MONOTONIC);
    const long long cpuNs = nanoseconds(CLOCK_PROCESS_CPUTIME_ID);
    if (const char* fd = std::getenv("STARTUP_PROBE_FD")) {
        char line[64];
        const int length = std::snprintf(line, sizeof line, "%lld %lld\n", wallNs, cpuNs);
        if (write(std::atoi(fd), line, static_cast<std::size_t>(length)) < 0)
            _exit(3);
    }
    if (std::getenv("STARTUP_PROBE_EXIT"))
        _exit(0);
}

// The library's own function: Qt's xcb plugin loads libxcb-shm privately, where RTLD_NEXT does
// not look.
template <typename Function> Function next(const char* library, const char* name)
{
    void* function = dlsym(RTLD_NEXT, name);
    if (!function)
        if (void* handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD))
            function = dlsym(handle, name);
    if (!function)
        _exit(4);
    return reinterpret_cast<Function>(function);
}

} // namespace

extern "C" {

// libxcb-shm's, declared here since its header is not needed to pass the call on.
xcb_void_cookie_t xcb_shm_put_image(xcb_connection_t* c, xcb_drawable_t drawable, xcb_gcontext_t gc,
                                    uint16_t total_width, uint16_t total_height, uint16_t src_x, uint16_t src_y,
                                    uint16_t src_width, uint16_t src_height, int16_t dst_x, int16_t dst_y,
                                    uint8_t depth, uint8_t format, uint8_t send_event, uint32_t shmseg, uint32_t offset)
{
    reportFirstFrame();
    static const auto real = next<decltype(&xcb_shm_put_image)>("libxcb-shm.so.0", "xcb_shm_put_image");
    return real(c, drawable, gc, total_width, total_height, src_x, src_y, src_width, src_height, dst_x, dst_y, depth,
                format, send_event, shmseg, offset);
}

xcb_void_cookie_t xcb_put_image(xcb_connection_t* c, uint8_t format, xcb_drawable_t drawable, xcb_gcontext_t gc,
                                uint16_t width, uint16_t height, int16_t dst_x, int16_t dst_y, uint8_t left_pad,
                                uint8_t depth, uint32_t data_len, const uint8_t* data)
{
    reportFirstFrame();
    static const auto real = next<decltype(&xcb_put_image)>("libxcb.so.1", "xcb_put_image");
    return real(c, format, drawable, gc, width, height, dst_x, dst_y, left_pad, depth, data_len, data);
}

} // extern "C"
