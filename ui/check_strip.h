#pragma once

// The check strip of a calculation window: a status bar below the client area that gives the
// verdict of the window's last calculation (满足, or 不满足 with the first failed check) and warns
// when the inputs on screen are no longer those the results on screen came from. A click opens
// the full check table. No number on the window changes because of it.

#include <QObject>
#include <QString>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/carried_inputs.h"
#include "core/wiring.h"

class QDialog;
class QLabel;
class QStatusBar;

namespace zentorra::ui {

class Form;

class CheckStrip : public QObject {
    Q_OBJECT
public:
    // Puts the strip below the client area of `form`, which grows by its height.
    CheckStrip(Form& form, const wiring::WindowData& window, const CarriedInputs* carried = nullptr);

    // A further line below the verdict (such as the bars chosen for the steel); empty hides it.
    // The window grows or shrinks by the line's height.
    void setExtraLine(const QString& text);

    QString verdictText() const; // "满足", "不满足：<first failed check>", "计算中止：…", or empty
    QString warningText() const; // the staleness warnings, joined; empty when none applies
    QStatusBar& bar() const { return *bar_; }

    // The full check table of the last calculation, modeless; nullptr when nothing was calculated.
    QDialog* showCheckTable();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void calculated();
    void inputChanged();
    void carriedPicked();
    void refresh();
    std::string textOf(std::string_view control) const;

    Form& form_;
    const wiring::WindowData& window_;
    const CarriedInputs* carried_;
    QStatusBar* bar_;
    QLabel* verdict_;
    QLabel* warning_;
    QLabel* extra_;
    int oneLineHeight_ = 0;                         // the strip without its extra line, px
    bool stale_ = false;                            // an input changed since the last calculation
    std::map<std::string, std::string> pickedWith_; // the carried sources' texts at the last pick
};

// The strip for a calculation window as the program builds it, watching the values carried in it
// (core/carried_inputs.h).
CheckStrip* addCheckStrip(Form& form, const wiring::WindowData& window);

} // namespace zentorra::ui
