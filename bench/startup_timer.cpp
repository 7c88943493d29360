// Time from exec to the first window mapped, for two programs started in turns under one X display:
//   startup_timer ROUNDS PROGRAM BASELINE
// Each round starts both programs, each as its own process (the order alternates from round to
// round, so that a busy moment of the machine falls on both), and watches the display for the
// first top-level window of that process to be mapped. At that moment it takes the wall-clock time
// since just before the fork and the CPU time the process has used, all its threads summed, from
// /proc (dynamic loading included); then it kills the process. It prints each pair and the medians
// of the times and of the pair-by-pair ratios. No Qt: it must not share anything with what it
// times. Run it with startup.sh, which brings its own Xvfb.

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

namespace {

constexpr int kTimeoutMs = 20'000;

long long monotonicNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// CPU time in nanoseconds the process has run so far, all its threads together, or -1.
long long cpuNs(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (!dir)
        return -1;
    long long total = 0;
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        if (FILE* file = std::fopen((tasks + '/' + entry->d_name + "/schedstat").c_str(), "r")) {
            long long runNs = 0;
            if (std::fscanf(file, "%lld", &runNs) == 1)
                total += runNs;
            std::fclose(file);
        }
    }
    closedir(dir);
    return total;
}

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name)
{
    const auto cookie = xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// The process that owns a window by its _NET_WM_PID, or 0.
pid_t windowPid(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t pidAtom)
{
    const auto cookie = xcb_get_property(connection, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    pid_t pid = 0;
    if (reply && xcb_get_property_value_length(reply) == 4)
        pid = static_cast<pid_t>(*static_cast<const uint32_t*>(xcb_get_property_value(reply)));
    std::free(reply);
    return pid;
}

struct Start {
    double wallMs = -1;
    double cpuMs = -1;
};

Start timeOne(xcb_connection_t* connection, xcb_atom_t pidAtom, const char* program)
{
    Start result;
    const long long begin = monotonicNs();
    const pid_t child = fork();
    if (child < 0)
        return result;
    if (child == 0) {
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    const int fd = xcb_get_file_descriptor(connection);
    while (result.wallMs < 0) {
        xcb_generic_event_t* event = xcb_poll_for_event(connection);
        if (!event) {
            if (xcb_connection_has_error(connection) || waitpid(child, nullptr, WNOHANG) == child)
                return result;
            pollfd ready{fd, POLLIN, 0};
            const int waited = poll(&ready, 1, kTimeoutMs);
            if (waited == 0)
                break;
            continue;
        }
        if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
            const long long mappedAt = monotonicNs();
            const long long cpu = cpuNs(child);
            const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
            if (!map->override_redirect && windowPid(connection, map->window, pidAtom) == child) {
                result.wallMs = static_cast<double>(mappedAt - begin) / 1e6;
                result.cpuMs = static_cast<double>(cpu) / 1e6;
            }
        }
        std::free(event);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return result;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 4 || std::atoi(argv[1]) < 1) {
        std::fprintf(stderr, "usage: startup_timer ROUNDS PROGRAM BASELINE   (under an X display)\n");
        return 2;
    }
    const int rounds = std::atoi(argv[1]);
    const char* program = argv[2];
    const char* baseline = argv[3];

    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "startup_timer: cannot open the display\n");
        return 1;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, &mask);
    const xcb_atom_t pidAtom = internAtom(connection, "_NET_WM_PID");
    xcb_flush(connection);

    std::vector<double> wall, baseWall, cpu, baseCpu, wallRatio, cpuRatio;
    std::printf("round  program wall/CPU ms  baseline wall/CPU ms  ratio wall/CPU\n");
    for (int round = 0; round < rounds; ++round) {
        Start p, b;
        if (round % 2 == 0) {
            p = timeOne(connection, pidAtom, program);
            b = timeOne(connection, pidAtom, baseline);
        } else {
            b = timeOne(connection, pidAtom, baseline);
            p = timeOne(connection, pidAtom, program);
        }
        if (p.wallMs < 0 || b.wallMs < 0) {
            std::fprintf(stderr, "startup_timer: %s mapped no window\n", p.wallMs < 0 ? program : baseline);
            return 1;
        }
        wall.push_back(p.wallMs);
        cpu.push_back(p.cpuMs);
        baseWall.push_back(b.wallMs);
        baseCpu.push_back(b.cpuMs);
        wallRatio.push_back(p.wallMs / b.wallMs);
        cpuRatio.push_back(p.cpuMs / b.cpuMs);
        std::printf("%5d  %7.1f %7.1f       %7.1f %7.1f        %5.2f %5.2f\n", round + 1, p.wallMs, p.cpuMs, b.wallMs,
                    b.cpuMs, wallRatio.back(), cpuRatio.back());
        std::fflush(stdout);
    }
    std::printf("median %7.1f %7.1f       %7.1f %7.1f        %5.2f %5.2f\n", median(wall), median(cpu),
                median(baseWall), median(baseCpu), median(wallRatio), median(cpuRatio));
    xcb_disconnect(connection);
    return 0;
}
