#include "desktop.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QTranslator>
#include <QWidget>
#include <algorithm>

namespace zentorra::ui {

bool installQtTranslations(QCoreApplication& application)
{
    auto* translator = new QTranslator(&application);
    if (!translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

QPoint keepOnScreen(const QRect& frame, const QRect& available)
{
    const auto fit = [](int start, int length, int first, int room) {
        if (length >= room)
            return first;
        return std::clamp(start, first, first + room - length);
    };
    return {fit(frame.left(), frame.width(), available.left(), available.width()),
            fit(frame.top(), frame.height(), available.top(), available.height())};
}

QPoint placeOnScreen(const QWidget& window, const QPoint& position)
{
    const QScreen* screen = QGuiApplication::screenAt(position);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return position;
    // A window not shown yet has no frame; the title bar and borders of an open one tell its size.
    QMargins frame;
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        const QRect outer = other->frameGeometry();
        const QRect inner = other->geometry();
        if (other->isVisible() && outer != inner) {
            frame = QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                             outer.bottom() - inner.bottom());
            break;
        }
    }
    const QSize outerSize = window.size().grownBy(frame);
    return keepOnScreen(QRect(position, outerSize), screen->availableGeometry());
}

} // namespace zentorra::ui
