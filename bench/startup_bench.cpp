// Time from exec to the first paint of the first window, the program's menu against a bare Qt
// window with the same font, both started fresh the same number of times in turns:
//   startup_bench [ROUNDS]
// Each round starts this program again as a child, which paints its window once and prints the
// monotonic clock at that moment; the parent takes the clock just before the child's exec. Run
// under the display to measure (an X server, Xvfb, or QT_QPA_PLATFORM=offscreen).

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "ui/desktop.h"
#include "ui/program.h"
#include "ui/toolkit.h"

namespace {

long long nowNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// Prints the clock once the first frame of a window is painted, its controls and their text too,
// and ends the child.
class FirstPaint : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!painted_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            painted_ = true;
            // Runs after the rest of this frame's paint events and its flush to the screen.
            QTimer::singleShot(0, [] {
                std::printf("%lld\n", nowNs());
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return false;
    }

private:
    bool painted_ = false;
};

int bareWindow(int argc, char** argv)
{
    QApplication app(argc, argv);
    FirstPaint watch;
    app.installEventFilter(&watch);
    // The menu's size, font and design-basis caption, nothing else.
    QWidget window;
    window.setWindowTitle(QStringLiteral("Zentorra"));
    window.setFont(zentorra::ui::fontFor(zentorra::ui::Font{"宋体", 9}, QApplication::font()));
    window.setFixedSize(535, 152);
    QLabel caption(QStringLiteral("设计依据:水工混凝结构设计规范SL/T191-96"), &window);
    caption.setFont(zentorra::ui::fontFor(zentorra::ui::Font{"宋体", 10.5, true, false, true}, window.font()));
    caption.move(72, 112);
    QLabel button(QStringLiteral("单向板计算"), &window);
    button.move(40, 8);
    window.show();
    return QApplication::exec();
}

int programMenu(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The start of the program itself.
    zentorra::ui::setUpApplication(app);
    // Installed last, so it sees the first paint before the program's own filters.
    FirstPaint watch;
    app.installEventFilter(&watch);
    zentorra::ui::Program program;
    program.showMenu();
    return QApplication::exec();
}

// Nanoseconds from just before exec to the child's first paint, or -1.
long long runChild(const char* self, const char* mode)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return -1;
    const long long start = nowNs();
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        execl(self, self, "--child", mode, static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    close(pipeFds[1]);
    std::string out;
    char buffer[64];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, static_cast<std::size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || out.empty())
        return -1;
    return std::atoll(out.c_str()) - start;
}

double median(std::vector<long long> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2] / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0)
        return std::strcmp(argv[2], "bare") == 0 ? bareWindow(argc, argv) : programMenu(argc, argv);

    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    std::vector<long long> bare, menu;
    for (int i = 0; i < rounds; ++i) {
        // In turns, so that a busy moment of the machine falls on both.
        const long long b = runChild("/proc/self/exe", "bare");
        const long long m = runChild("/proc/self/exe", "menu");
        if (b < 0 || m < 0) {
            std::fprintf(stderr, "startup_bench: a child did not paint (is there a display?)\n");
            return 1;
        }
        bare.push_back(b);
        menu.push_back(m);
    }
    const double bareMs = median(bare);
    const double menuMs = median(menu);
    std::printf("exec to first paint, median of %d: bare Qt window %.1f ms, Zentorra menu %.1f ms, ratio %.2f\n",
                rounds, bareMs, menuMs, menuMs / bareMs);
    return 0;
}
