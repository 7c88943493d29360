// Time from exec to the first window mapped, for two programs started in turns under one X display:
//   startup_timer [--frame PROBE.so] ROUNDS PROGRAM BASELINE
// Each round starts both programs, each as its own process (the order alternates from round to
// round, so that a busy moment of the machine falls on both), and watches the display for the
// first top-level window of that process to be mapped. At that moment it takes the wall-clock time
// since just before the fork and the CPU time the process has used, all its threads summed, from
// /proc (dynamic loading included). With --frame it preloads the probe (startup_probe.cpp) into
// both and waits for their first frame too, which the probe reports. Then it kills the process.
// It prints each pair and the medians of the times and of the pair-by-pair ratios. No Qt: it must
// not share anything with what it times. Run it with startup.sh, which brings its own Xvfb.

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

struct Moment {
    double wallMs = -1; // since just before the fork
    double cpuMs = -1;  // all the process's threads
};

struct Start {
    Moment mapped;
    Moment firstFrame; // only with the probe
};

// Starts `program`, with the probe preloaded when `probe` is set, and times it until its first
// window is mapped and, with the probe, until its first frame is sent; then kills it. A moment not
// reached within the time-out stays at -1.
Start timeOne(xcb_connection_t* connection, xcb_atom_t pidAtom, const char* program, const char* probe)
{
    Start result;
    int frames[2] = {-1, -1};
    if (probe && pipe2(frames, O_CLOEXEC) != 0)
        return result;
    const long long begin = monotonicNs();
    const pid_t child = fork();
    if (child < 0)
        return result;
    if (child == 0) {
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        if (probe) {
            const int probeFd = dup(frames[1]); // without close-on-exec
            setenv("STARTUP_PROBE_FD", std::to_string(probeFd).c_str(), 1);
            setenv("LD_PRELOAD", probe, 1);
        }
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    if (probe)
        close(frames[1]);
    const auto done = [&] { return result.mapped.wallMs >= 0 && (!probe || result.firstFrame.wallMs >= 0); };
    std::string frameLine;
    const long long deadline = begin + kTimeoutMs * 1'000'000LL;
    while (!done() && monotonicNs() < deadline) {
        if (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
                const long long mappedAt = monotonicNs();
                const long long cpu = cpuNs(child);
                const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
                if (result.mapped.wallMs < 0 && !map->override_redirect &&
                    windowPid(connection, map->window, pidAtom) == child)
                    result.mapped = {static_cast<double>(mappedAt - begin) / 1e6, static_cast<double>(cpu) / 1e6};
            }
            std::free(event);
            continue;
        }
        if (xcb_connection_has_error(connection))
            break;
        pollfd ready[2] = {{xcb_get_file_descriptor(connection), POLLIN, 0}, {frames[0], POLLIN, 0}};
        if (poll(ready, probe ? 2 : 1, 100) < 0 && errno != EINTR)
            break;
        if (probe && (ready[1].revents & (POLLIN | POLLHUP))) {
            char buffer[64];
            const ssize_t n = read(frames[0], buffer, sizeof buffer);
            if (n > 0)
                frameLine.append(buffer, static_cast<std::size_t>(n));
            long long frameAt = 0, frameCpu = 0;
            if (frameLine.find('\n') != std::string::npos &&
                std::sscanf(frameLine.c_str(), "%lld %lld", &frameAt, &frameCpu) == 2)
                result.firstFrame = {static_cast<double>(frameAt - begin) / 1e6, static_cast<double>(frameCpu) / 1e6};
            else if (n <= 0)
                break; // the program ended without a frame
        }
        if (waitpid(child, nullptr, WNOHANG) == child) {
            if (probe)
                close(frames[0]);
            return result;
        }
    }
    if (probe)
        close(frames[0]);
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

struct Series {
    std::vector<double> wall, cpu, baseWall, baseCpu, wallRatio, cpuRatio;

    void add(const Moment& p, const Moment& b)
    {
        wall.push_back(p.wallMs);
        cpu.push_back(p.cpuMs);
        baseWall.push_back(b.wallMs);
        baseCpu.push_back(b.cpuMs);
        wallRatio.push_back(p.wallMs / b.wallMs);
        cpuRatio.push_back(p.cpuMs / b.cpuMs);
    }
};

void printRow(const char* what, double w, double c, double bw, double bc, double wr, double cr)
{
    std::printf("%-7s %8.1f %6.1f   %8.1f %6.1f   %5.2f %5.2f", what, w, c, bw, bc, wr, cr);
}

} // namespace

int main(int argc, char* argv[])
{
    const char* probe = nullptr;
    if (argc == 6 && std::strcmp(argv[1], "--frame") == 0) {
        probe = argv[2];
        argv += 2;
        argc -= 2;
    }
    if (argc != 4 || std::atoi(argv[1]) < 1) {
        std::fprintf(stderr,
                     "usage: startup_timer [--frame PROBE.so] ROUNDS PROGRAM BASELINE   (under an X display)\n");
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

    Series mapped, firstFrame;
    std::printf("ms       program         baseline         ratio\n"
                "round     wall    CPU       wall    CPU    wall   CPU\n"
                "(each round: the window mapped; with --frame, its first frame below)\n");
    for (int round = 0; round < rounds; ++round) {
        Start p, b;
        // A start that shows nothing (rare, on a loaded machine) is tried again, the pair with it.
        for (int attempt = 1;; ++attempt) {
            if (round % 2 == 0) {
                p = timeOne(connection, pidAtom, program, probe);
                b = timeOne(connection, pidAtom, baseline, probe);
            } else {
                b = timeOne(connection, pidAtom, baseline, probe);
                p = timeOne(connection, pidAtom, program, probe);
            }
            const Start* failed = nullptr;
            for (const Start* start : {&p, &b})
                if (start->mapped.wallMs < 0 || (probe && start->firstFrame.wallMs < 0))
                    failed = start;
            if (!failed)
                break;
            std::fprintf(stderr, "startup_timer: %s showed no %s%s\n", failed == &p ? program : baseline,
                         failed->mapped.wallMs < 0 ? "window" : "frame", attempt < 3 ? "; again" : "");
            if (attempt == 3)
                return 1;
        }
        mapped.add(p.mapped, b.mapped);
        const std::string label = std::to_string(round + 1);
        printRow(label.c_str(), p.mapped.wallMs, p.mapped.cpuMs, b.mapped.wallMs, b.mapped.cpuMs,
                 mapped.wallRatio.back(), mapped.cpuRatio.back());
        if (probe) {
            firstFrame.add(p.firstFrame, b.firstFrame);
            std::printf("\n");
            printRow("  frame", p.firstFrame.wallMs, p.firstFrame.cpuMs, b.firstFrame.wallMs, b.firstFrame.cpuMs,
                     firstFrame.wallRatio.back(), firstFrame.cpuRatio.back());
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    printRow("median", median(mapped.wall), median(mapped.cpu), median(mapped.baseWall), median(mapped.baseCpu),
             median(mapped.wallRatio), median(mapped.cpuRatio));
    if (probe) {
        std::printf("\n");
        printRow("  frame", median(firstFrame.wall), median(firstFrame.cpu), median(firstFrame.baseWall),
                 median(firstFrame.baseCpu), median(firstFrame.wallRatio), median(firstFrame.cpuRatio));
    }
    std::printf("\n");
    xcb_disconnect(connection);
    return 0;
}
