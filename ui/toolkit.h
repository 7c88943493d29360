#pragma once

// The window toolkit the handlers rely on, over Qt Widgets: a window built from its controls
// table, text get/set by control name, list picks, option values, text printed on the window and
// message boxes; and the window object that outlives its controls.

#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/sheet.h"
#include "forms/controls.h"

class QComboBox;
class QLabel;
class QMenuBar;

namespace zentorra::ui {

QString qs(std::string_view utf8);
std::string utf8(const QString& text);

// The font a control asks for, with installed faces of the nearest style behind the named one:
// a machine that has the named family uses it.
QFont fontFor(const Font& font, const QFont& windowDefault);

// A tooltip that shows `text` literally, even when it looks like markup.
QString plainToolTip(const QString& text);

// Message boxes go through one function, so that tests can answer them without a modal loop.
using MessageBoxHandler = std::function<void(QWidget* parent, const QString& text)>;
void setMessageBoxHandler(MessageBoxHandler handler); // empty: the real modal box
void MsgBox(QWidget* parent, const QString& text);    // modal, OK only, titled "Zentorra"

// Ends the program: every window closes without further events, then the event loop stops.
void End();

// A window as the user sees it: built from its table, it holds the controls and the lines printed
// on it. It is also the Fields a calculation reads and writes.
class Form : public QWidget, public Fields {
    Q_OBJECT
public:
    explicit Form(const WindowDef& def);
    ~Form() override;

    const WindowDef& definition() const { return def_; }
    QWidget* control(std::string_view name) const;

    // Handlers, one per control and event. Every handler runs through one place that arms a
    // fault trap, reports a fault in a message box and lets the program go on.
    void onClick(std::string_view control, std::function<void()> handler); // buttons and labels
    void onPick(std::string_view list, std::function<void(int listIndex)> handler);
    void onLostFocus(std::string_view textBox, std::function<void()> handler);

    // Fields
    std::string text(std::string_view control) const override;
    void setText(std::string_view control, std::string_view text) override;
    bool isSelected(std::string_view option) const override;
    void setSelected(std::string_view option, bool selected) override;
    void printLine(std::string_view line) override;
    void clearPrinted() override;
    void message(std::string_view text) override;
    SheetRecorder* sheetRecorder() const override { return &recorder_; }

    // The sheet of the last calculation run on this window, fault included.
    const SheetRecorder& sheets() const { return recorder_; }

    void SetFocus(std::string_view control);
    int ListIndex(std::string_view list) const;
    const std::vector<QString>& printedLines() const { return printed_; }

    // Runs a handler, reporting a fault it raises.
    void run(const std::function<void()>& handler);

    // Asked before the window closes by its close box or by Unload; false keeps it open.
    void setCloseGuard(std::function<bool()> mayClose) { mayClose_ = std::move(mayClose); }
    // A menu bar above the client area: the window grows by its height and no control moves in
    // the client area. The window owns the bar.
    void setMenuBar(QMenuBar* bar);
    // The messages the last handler showed, a fault's last.
    const QStringList& lastMessages() const { return lastMessages_; }

signals:
    void closing();       // the window is being unloaded, by a return button or its close box
    void sheetRecorded(); // a calculation ran and its sheet is complete

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    std::string reportFault(const CalcFault& fault);
    void completeSheet(int runsBefore, const std::string& fault);
    void showCaption(QLabel& label, std::string_view name, const QString& caption);

    const WindowDef& def_;
    std::map<std::string, QWidget*, std::less<>> widgets_;
    std::map<QObject*, std::function<void()>> labelClicks_;
    std::map<QObject*, std::function<void()>> lostFocus_;
    std::vector<QString> printed_;
    std::function<bool()> mayClose_;
    int clientTop_ = 0; // the height of the menu bar above the client area
    QStringList lastMessages_;
    mutable SheetRecorder recorder_;
};

// The object behind a window: created the first time it is opened and kept for the whole run, it
// holds the window-level variables while its controls come and go with Show and Unload.
class WindowObject : public QObject {
    Q_OBJECT
public:
    explicit WindowObject(const WindowDef& def, QObject* parent = nullptr);
    ~WindowObject() override;

    // Modeless. Builds the controls if the window is closed (raising Load), then brings it to front.
    void Show();
    // Controls gone; the window-level variables stay. False when the window's close guard kept
    // it open.
    bool Unload();
    Form* form() const { return form_; }
    bool isOpen() const { return form_ != nullptr; }

    void setPosition(int leftTwips, int topTwips);

protected:
    virtual void wire(Form& form) = 0; // connect this window's handlers to freshly built controls
    virtual void load(Form&) {}        // the Load event
    virtual void opened(Form&) {}      // after the Load event: the window as the user first sees it

private:
    const WindowDef& def_;
    QPointer<Form> form_;
    std::optional<QPoint> position_;
};

} // namespace zentorra::ui
