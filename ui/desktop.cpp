#include "ui/desktop.h"

#include <QApplication>
#include <QDirIterator>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QTimer>
#include <QTranslator>
#include <QWidget>
#include <algorithm>

#include "core/numeric.h"
#include "version.h"

namespace zentorra::ui {

namespace {

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Sets the program's window icon (the installed theme's, or from the build tree the same pictures
// built into the program) after the first window has painted, then goes.
class WindowIconAfterFirstPaint : public QObject {
public:
    WindowIconAfterFirstPaint(QString appId, QObject* parent) : QObject(parent), appId_(std::move(appId)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
            QCoreApplication::instance()->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                QIcon builtIn;
                for (QDirIterator picture(QStringLiteral(":/icons")); picture.hasNext();)
                    builtIn.addFile(picture.next());
                QApplication::setWindowIcon(QIcon::fromTheme(appId_, builtIn));
                deleteLater();
            });
        }
        return false;
    }

private:
    QString appId_;
};

} // namespace

void setUpApplication(QApplication& application)
{
    const QString appId = fromUtf8(kAppId);
    QApplication::setApplicationName(QStringLiteral("Zentorra"));
    QApplication::setApplicationVersion(fromUtf8(kVersion));
    QGuiApplication::setDesktopFileName(appId);
    // Looking the icon up in the theme takes as long as building the menu: it is set once the first
    // window is on the screen.
    application.installEventFilter(new WindowIconAfterFirstPaint(appId, &application));
    installQtTranslations(application);

    const QLocale locale = QLocale::system();
    setNumberSettings({locale.decimalPoint().toStdString(), locale.groupSeparator().toStdString()});
}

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
