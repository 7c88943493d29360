#pragma once

// The 计算书 menu of a calculation window: print preview, PDF and HTML export of the sheet of the
// window's last calculation, disabled until there is a sheet; and 计算书信息…, the project, the
// member and the names that sign, which every later sheet of the window carries.

#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QDialog;
class QMenu;
class QMenuBar;
class QWidget;

namespace zentorra {
class SheetRecorder;
struct Sheet;
} // namespace zentorra

namespace zentorra::ui {

// The save dialogs go through one function, so that tests can answer them without a modal loop.
// It returns the chosen path, or an empty string when the user cancelled.
using SaveFileNameHandler =
    std::function<QString(QWidget* parent, const QString& caption, const QString& suggested, const QString& filter)>;
void setSaveFileNameHandler(SaveFileNameHandler handler); // empty: the real dialog

// A file name that tells the calculation, the date and the time: "单向板配筋计算书-20240501-1403.pdf".
QString suggestedSheetFileName(const Sheet& sheet, const QString& suffix);

class SheetMenu : public QObject {
    Q_OBJECT
public:
    // Fills `menu` with the entries, for the sheets `recorder` holds; `window` parents the dialogs.
    // The project and the names last given in any window are taken as this window's.
    SheetMenu(QMenu& menu, QWidget& window, SheetRecorder& recorder);

    // Enables the entries when the recorder holds a sheet; the window calls it after each handler.
    void update();

    QAction* previewAction() const { return preview_; }
    QAction* exportPdfAction() const { return exportPdf_; }
    QAction* exportHtmlAction() const { return exportHtml_; }
    QAction* identificationAction() const { return identification_; }

    void preview();
    void exportPdf();
    void exportHtml();
    // Opens the 计算书信息 dialog (object name "sheetInfo", its fields named project, member,
    // calculatedBy, checkedBy, approvedBy); accepted, it names every sheet from then on and the
    // project and names are remembered for the next window.
    QDialog* editIdentification();

private:
    QString chooseFile(const QString& caption, const QString& suffix, const QString& filter);

    QWidget& window_;
    SheetRecorder& recorder_;
    QAction* preview_;
    QAction* exportPdf_;
    QAction* exportHtml_;
    QAction* identification_;
};

class Form;

// Fills the bar's menu 计算书, adding it when the bar has none, for the sheets of `form`: the
// entries follow each calculation the form runs.
SheetMenu* addSheetMenu(QMenuBar& bar, Form& form);

} // namespace zentorra::ui
