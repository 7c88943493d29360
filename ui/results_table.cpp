/*
 * Turns a ResultsTable into clipboard content. tabSeparated quotes cells the way spreadsheets read
 * pasted text. htmlTable escapes each cell and turns line ends into <br>. clipboardData puts both
 * forms into one QMimeData, so the paste target can take whichever it reads.
 */
#include "ui/results_table.h"

#include <QMimeData>

namespace zentorra::ui {

namespace {

QString tabCell(const QString& text)
{
    // A cell with no tab, line end or double quote is returned unchanged.
    if (!text.contains(QLatin1Char('\t')) && !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')) &&
        !text.contains(QLatin1Char('"')))
        return text;
    QString quoted = text;
    // Example: the cell a"b becomes "a""b", with its quote doubled and the whole cell wrapped in
    // quotes.
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString tabRow(const std::vector<QString>& cells)
{
    QStringList row;
    for (const QString& cell : cells)
        row << tabCell(cell);
    return row.join(QLatin1Char('\t'));
}

QString htmlRow(const std::vector<QString>& cells, const char* tag)
{
    QString row = QStringLiteral("<tr>");
    for (const QString& cell : cells) {
        QString text = cell.toHtmlEscaped();
        // \r\n is replaced before a lone \n, so a Windows line end leaves no stray \r ahead of its
        // <br>.
        text.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
        text.replace(QLatin1Char('\n'), QLatin1String("<br>"));
        row += QStringLiteral("<%1>%2</%1>").arg(QLatin1String(tag), text);
    }
    return row + QStringLiteral("</tr>");
}

} // namespace

QString tabSeparated(const ResultsTable& table)
{
    // Titles first, then values; both rows end with \n, the last one included.
    return tabRow(table.titles) + QStringLiteral("\n") + tabRow(table.values) + QStringLiteral("\n");
}

QString htmlTable(const ResultsTable& table)
{
    return QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body><table border=\"1\">") +
           htmlRow(table.titles, "th") + htmlRow(table.values, "td") + QStringLiteral("</table></body></html>");
}

std::unique_ptr<QMimeData> clipboardData(const ResultsTable& table)
{
    auto data = std::make_unique<QMimeData>();
    data->setText(tabSeparated(table));
    data->setHtml(htmlTable(table));
    return data;
}

} // namespace zentorra::ui
