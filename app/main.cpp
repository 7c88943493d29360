#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/about.h"
#include "ui/desktop.h"
#include "ui/program.h"
#include "ui/start.h"
#include "ui/toolkit.h"

namespace {

constexpr const char* kHelp = R"(Usage: zentorra [OPTION]... [FILE]...
Design the flexural and shear reinforcement of reinforced-concrete members of
hydraulic structures (SL/T 191-96): a main menu opens the one-way slab,
rectangular beam, T-beam and inclined-section windows. Each FILE, a member
saved by a window (文件 → 保存), opens in the window its calc column names.

      --help     display this help and exit
      --version  output version information and exit

Qt's own options (-platform, -display, -style and the others) are accepted too.
zentorra-batch designs a whole CSV table of members with the same calculations.

Report bugs at <https://github.com/zentorra/zentorra/issues>.
)";

// The first of --help and --version on the command line, or nullptr; both are answered without
// a display.
const char* informationOption(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            break;
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "--version") == 0)
            return argv[i];
    }
    return nullptr;
}

std::string displayName()
{
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* name = std::getenv(variable); name && *name)
            return name;
    return {};
}

// While the platform plugin starts, Qt's messages are held back: when no display can be opened it
// prints a page about plugins and aborts, and one line says it better.
std::vector<std::string> startupMessages;

void holdStartupMessage(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "zentorra: cannot open the display \"%s\"; start it in a desktop session.\n",
                     displayName().c_str());
        std::_Exit(1);
    }
    startupMessages.push_back(message.toStdString());
}

// The files on the command line once Qt has taken its own options; after "--" every argument is one.
QStringList memberFileArguments(const QStringList& arguments)
{
    QStringList files;
    bool optionsEnded = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (!optionsEnded && arguments[i] == QStringLiteral("--"))
            optionsEnded = true;
        else if (optionsEnded || !arguments[i].startsWith(QLatin1Char('-')))
            files << arguments[i];
    }
    return files;
}

void openMemberFiles(zentorra::ui::Program& program, const QStringList& files)
{
    for (const QString& path : files) {
        QString fault;
        const std::string window = zentorra::ui::memberFileWindow(path, fault);
        if (window.empty()) {
            zentorra::ui::MsgBox(nullptr, fault);
            continue;
        }
        program.open(window);
        if (zentorra::ui::CalcWindow* calc = program.window(window))
            calc->member().openFile(path);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    if (const char* option = informationOption(argc, argv)) {
        const std::string text = std::strcmp(option, "--help") == 0 ? kHelp : zentorra::versionText("zentorra");
        std::fputs(text.c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }

#if !defined(Q_OS_WIN) && !defined(Q_OS_MACOS)
    // Without a display Qt would print a page of plugin warnings and abort; say it in one line.
    // Windows and macOS have no display variable: their desktop is always there.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() && displayName().empty()) {
        std::fprintf(stderr, "zentorra: no display found (DISPLAY is not set); start it in a desktop session.\n");
        return 1;
    }
#endif

    zentorra::ui::setProgramNames();
    const QtMessageHandler previousHandler = qInstallMessageHandler(holdStartupMessage);
    QApplication app(argc, argv);
    qInstallMessageHandler(previousHandler);
    for (const std::string& message : startupMessages)
        qWarning("%s", message.c_str());
    startupMessages.clear();

    zentorra::ui::setUpApplication(app);
    zentorra::ui::applyDesktopLook(app);

    zentorra::ui::Program program;
    program.showMenu();
    openMemberFiles(program, memberFileArguments(QApplication::arguments()));
    return QApplication::exec();
}
