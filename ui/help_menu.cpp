/*
 * Builds the 帮助 menu of a calculation window and what its two actions show: the manual, found from
 * the program's own folder and opened by the desktop, and the about box. Both actions use the
 * window as their context object and capture it by reference, so they are disconnected when it is
 * destroyed.
 */
#include "ui/help_menu.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QUrl>

#include "ui/toolkit.h"
#include "version.h"

namespace zentorra::ui {

namespace {

const QString kHelpTitle = QStringLiteral("帮助(&H)");

// Two failures give two messages: no manual found says the installation is incomplete, while a
// manual the desktop could not open is shown with its path.
void showManual(QWidget& window)
{
    const QString path = manualPath();
    if (path.isEmpty() || !QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        MsgBox(&window, path.isEmpty() ? QStringLiteral("找不到使用说明（manual.html），程序的安装不完整。")
                                       : QStringLiteral("无法打开使用说明：\n%1").arg(path));
}

} // namespace

void addHelpMenu(QMenuBar& bar, QWidget& window)
{
    // Matching the exact title keeps a second call from putting a second 帮助 menu on the same bar.
    for (const QAction* action : bar.actions())
        if (action->text() == kHelpTitle)
            return;
    QMenu* help = bar.addMenu(kHelpTitle);
    help->addAction(QStringLiteral("使用说明"), QKeySequence(Qt::Key_F1), &window, [&window] { showManual(window); });
    help->addAction(QStringLiteral("关于 Zentorra"), &window,
                    [&window] { QMessageBox::about(&window, QStringLiteral("关于 Zentorra"), aboutText()); });
}

QString manualPath()
{
    // The executable's folder, not the current directory, so the manual is found wherever the
    // program is started from.
    const QString bin = QCoreApplication::applicationDirPath();
    // Laid out as installed on Linux (a build folder copies it there too), or in a doc folder
    // beside the program as a Windows folder has it.
    for (const QString& candidate :
         {bin + QStringLiteral("/../share/doc/zentorra/manual.html"), bin + QStringLiteral("/doc/manual.html")}) {
        const QFileInfo file(candidate);
        // The first candidate that is a regular file wins; cleanPath removes the "/..", so
        // /usr/bin/../share/doc/zentorra/manual.html becomes /usr/share/doc/zentorra/manual.html.
        if (file.isFile())
            return QDir::cleanPath(file.absoluteFilePath());
    }
    return {};
}

QString aboutText()
{
    // Rich text for QMessageBox::about, with the version filled into the %1 of the heading.
    return QStringLiteral("<h3>Zentorra %1</h3>"
                          "<p>水工钢筋混凝土构件配筋计算：单向板、矩形梁、T形梁的正截面配筋与斜截面配筋。</p>"
                          "<p>计算依据：《水工混凝土结构设计规范》SL/T 191-96。</p>"
                          "<p><b>计算结果须经结构工程师校核后方可用于设计。</b></p>"
                          "<p>自由软件，MIT 许可证发布，不提供任何担保。<br>"
                          "Copyright © 2026 The Zentorra developers</p>")
        .arg(qs(kVersion));
}

} // namespace zentorra::ui
