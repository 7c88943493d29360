#include "ui/print_preview.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace zentorra::ui {

namespace {

// Where the module is: beside the program in a build folder (and on Windows), in the program's
// own library folder once installed.
QStringList moduleCandidates()
{
    const QDir programDir(QCoreApplication::applicationDirPath());
    QStringList candidates{programDir.filePath(QStringLiteral("zentorra_print"))};
#ifdef ZENTORRA_PRINT_MODULE_DIR
    candidates << QDir::cleanPath(programDir.filePath(QStringLiteral(ZENTORRA_PRINT_MODULE_DIR "/zentorra_print")));
#endif
    return candidates;
}

} // namespace

bool openPrintPreview(QWidget& parent, const QString& title, const QMarginsF& marginsMm, SheetPainter paint,
                      QString& fault)
{
    // Resolved once; the module stays loaded for the rest of the run.
    static ZentorraOpenPreview open = nullptr;
    if (!open) {
        for (const QString& path : moduleCandidates()) {
            QLibrary module(path);
            open = reinterpret_cast<ZentorraOpenPreview>(module.resolve("zentorraOpenPreview"));
            if (open)
                break;
            fault = module.errorString();
        }
    }
    if (!open)
        return false;
    open(&parent, &title, &marginsMm, &paint);
    return true;
}

} // namespace zentorra::ui
