/*
 * Sets up the program before its first window and finds which window a member file belongs to.
 * applyDesktopLook applies the font from interfaceFont to the whole application and gives Form
 * windows a light palette under a dark desktop. It also installs MenuKeyGuard as an
 * application-wide event filter. memberFileWindow reads at most 4 MiB of a regular file and
 * decodes it. It then finds the calc column in the first CSV record and looks up the calculation
 * named in that column of the second record.
 */
#include "ui/start.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QKeyEvent>
#include <QPalette>
#include <QWidget>

#include "files/atomic_file.h"
#include "table/calc_column.h"
#include "table/calcs.h"
#include "table/csv.h"
#include "table/encoding.h"
#include "ui/toolkit.h"

namespace zentorra::ui {

namespace {

std::string_view trimmed(std::string_view text)
{
    // Strips only spaces and tabs at both ends; the result is a view into the same text, not a
    // copy.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

} // namespace

void setProgramNames()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Zentorra"));
    QCoreApplication::setApplicationName(QStringLiteral("Zentorra"));
}

QFont interfaceFont(const QFont& systemFont)
{
    QFont font = systemFont;
    // Windows' own Chinese UI face first, then the one the Debian package depends on.
    QStringList families{QStringLiteral("Microsoft YaHei UI"), QStringLiteral("WenQuanYi Micro Hei"),
                         QStringLiteral("Noto Sans CJK SC")};
    // The chosen faces come first and the system font's own families follow as fallbacks.
    families << systemFont.families();
    font.setFamilies(families);
    return font;
}

bool isDarkPalette(const QPalette& palette)
{
    // The palette counts as dark when the window background is less light than its text.
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

void applyDesktopLook(QApplication& application)
{
    QApplication::setFont(interfaceFont(QApplication::font()));
    if (isDarkPalette(QApplication::palette())) {
        // Generated from a light grey: black text on white fields, as on a light desktop.
        QApplication::setPalette(QPalette(QColor(240, 240, 240)), Form::staticMetaObject.className());
    }
    // Parented to the application, so the filter lives as long as the application does.
    application.installEventFilter(new MenuKeyGuard(&application));
}

bool MenuKeyGuard::eventFilter(QObject* watched, QEvent* event)
{
    // Events other than key presses, and key presses sent to non-widgets, pass through untouched.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Ctrl+Alt is AltGr on Windows and types characters; Alt with a cursor key opens a list.
    const Qt::KeyboardModifiers others = Qt::ControlModifier | Qt::MetaModifier | Qt::GroupSwitchModifier;
    // Example: Alt+F with the text f is swallowed. Ctrl+Alt+E passes because Control is held, and
    // Alt+Down passes because it carries no printable text.
    return (key->modifiers() & Qt::AltModifier) && !(key->modifiers() & others) && !key->text().isEmpty() &&
           key->text().at(0).isPrint();
}

std::string memberFileWindow(const QString& path, QString& fault)
{
    // Only a regular file, read without blocking and no further than a member file can reach, as
    // 打开 reads it.
    std::string head;
    std::string reason;
    bool tooLarge = false;
    // 4 << 20 is 4 MiB. The tooLarge flag tells a file over that limit apart from other read
    // failures.
    if (!files::readRegularFile(QFile::encodeName(path).toStdString(), std::size_t{4} << 20, head, reason, &tooLarge)) {
        fault = QStringLiteral("无法读取文件“%1”：%2")
                    .arg(path, tooLarge                         ? QStringLiteral("文件太大，不是构件文件")
                               : reason == "not a regular file" ? QStringLiteral("不是普通文件")
                                                                : QString::fromStdString(reason));
        return {};
    }
    batch::StringSource bytes(head);
    batch::Utf16Source raw(bytes);
    // Layers the sources from the raw bytes up to the CSV reader, with the text encoding detected
    // rather than fixed.
    batch::DecodingSource decoded(raw, batch::Encoding::Detect);
    batch::CsvReader reader(decoded);
    std::size_t calcColumn = 0;
    bool found = false;
    if (reader.next() == batch::CsvReader::Status::Record) {
        // The first cell whose trimmed text equals the calc column name wins; later matches are
        // ignored.
        for (std::size_t i = 0; i < reader.size() && !found; ++i)
            if (trimmed(reader[i]) == batch::kCalcColumn) {
                calcColumn = i;
                found = true;
            }
    }
    // A missing calc column, no second record, a second row too short to reach the column and an
    // unknown calculation all end in the message below.
    if (found && reader.next() == batch::CsvReader::Status::Record && calcColumn < reader.size()) {
        if (const batch::Calc* calc = batch::findCalc(trimmed(reader[calcColumn])))
            return std::string(calc->window);
    }
    fault = QStringLiteral("文件“%1”不是 Zentorra 的构件文件：它的 calc 列没有指明计算。").arg(path);
    return {};
}

} // namespace zentorra::ui
