/*
 * Adds a status strip under a calculation form that shows the verdict of the last recorded sheet,
 * any staleness warnings and an optional extra line. The constructor grows the fixed-size form by
 * the strip's height. It connects the window data's fields, lists and option buttons to
 * inputChanged, the carried pick to carriedPicked, and the form's sheetRecorded signal to
 * calculated. Each of these handlers sets a flag or a snapshot and then calls refresh, which
 * rebuilds the labels from the form's sheets. A left click anywhere on the strip opens a modeless
 * check table.
 */
#include "ui/check_strip.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/sheet.h"
#include "ui/toolkit.h"

namespace zentorra::ui {

// The form and window data are held by reference, so both must outlive the strip; the form is also
// its QObject parent. carried may be null.
CheckStrip::CheckStrip(Form& form, const wiring::WindowData& window, const CarriedInputs* carried)
    : QObject(&form), form_(form), window_(window), carried_(carried)
{
    bar_ = new QStatusBar(&form);
    bar_->setObjectName(QStringLiteral("checkStrip"));
    bar_->setSizeGripEnabled(false);
    bar_->setToolTip(qs(kCheckStripHint));
    auto* lines = new QWidget(bar_);
    auto* layout = new QVBoxLayout(lines);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(0);
    auto* first = new QWidget(lines);
    auto* firstLayout = new QHBoxLayout(first);
    firstLayout->setContentsMargins(0, 0, 0, 0);
    verdict_ = new QLabel(first);
    verdict_->setObjectName(QStringLiteral("verdict"));
    QFont bold = verdict_->font();
    bold.setBold(true);
    verdict_->setFont(bold);
    warning_ = new QLabel(first);
    warning_->setObjectName(QStringLiteral("staleWarning"));
    warning_->setStyleSheet(QStringLiteral("color: #b00000;"));
    firstLayout->addWidget(verdict_);
    firstLayout->addWidget(warning_, 1);
    extra_ = new QLabel(lines);
    extra_->setObjectName(QStringLiteral("extraLine"));
    extra_->hide();
    layout->addWidget(first);
    layout->addWidget(extra_);
    bar_->addWidget(lines, 1);
    // The filter goes on every part because a click on a child label reaches that label, not the
    // bar.
    for (QWidget* part : {static_cast<QWidget*>(bar_), lines, first, static_cast<QWidget*>(verdict_),
                          static_cast<QWidget*>(warning_), static_cast<QWidget*>(extra_)})
        part->installEventFilter(this);

    // Below everything the window has: no control moves, the window grows by the strip.
    const int height = bar_->sizeHint().height();
    // Kept so setExtraLine can size the strip without the hidden label's size hint.
    oneLineHeight_ = height;
    // For example, a form 400 px tall with a 22 px hint becomes 422 px tall, with the strip at y =
    // 400.
    const int top = form.height();
    form.setFixedSize(form.width(), top + height);
    bar_->setGeometry(0, top, form.width(), height);
    bar_->show();

    // Changes made by a calculation itself come before its sheet is complete, which clears them.
    const auto watch = [this](std::string_view control) {
        // qobject_cast yields null for a missing control or one of another type, so such names
        // connect nothing.
        QWidget* widget = form_.control(control);
        if (auto* edit = qobject_cast<QLineEdit*>(widget))
            connect(edit, &QLineEdit::textChanged, this, &CheckStrip::inputChanged);
        else if (auto* list = qobject_cast<QComboBox*>(widget)) {
            connect(list, &QComboBox::editTextChanged, this, &CheckStrip::inputChanged);
            // Picking the entry shown again recomputes what the pick sets (the shear's Vcb).
            connect(list, &QComboBox::activated, this, &CheckStrip::inputChanged);
        }
    };
    for (const wiring::Quantity& field : window_.fields)
        watch(field.control);
    for (const wiring::ListInput& list : window_.lists)
        watch(list.control);
    for (const wiring::OptionGroup& group : window_.optionGroups)
        for (const std::string_view option : group.options)
            if (auto* button = qobject_cast<QAbstractButton*>(form_.control(option)))
                connect(button, &QAbstractButton::toggled, this, &CheckStrip::inputChanged);
    // Only a window with carried inputs watches its pick list.
    if (carried_)
        if (auto* pick = qobject_cast<QComboBox*>(form_.control(carried_->pick)))
            connect(pick, &QComboBox::activated, this, &CheckStrip::carriedPicked);
    connect(&form_, &Form::sheetRecorded, this, &CheckStrip::calculated);
    refresh();
}

std::string CheckStrip::textOf(std::string_view control) const
{
    return form_.text(control);
}

void CheckStrip::calculated()
{
    stale_ = false;
    const Sheet& sheet = form_.sheets().sheet();
    // The bars summary appears only for a sheet with bars and no fault; the empty string otherwise
    // hides the line.
    setExtraLine(sheet.bars && sheet.fault.empty() ? qs(barsSummary(*sheet.bars)) : QString());
    refresh();
}

void CheckStrip::inputChanged()
{
    // Before the first calculation, editing sets no warning, because there are no results to go
    // stale.
    stale_ = form_.sheets().hasSheet();
    refresh();
}

void CheckStrip::carriedPicked()
{
    // Rebuilt from scratch, so the snapshot holds exactly the current sources' texts at this pick.
    pickedWith_.clear();
    for (const std::string_view source : carried_->sources)
        pickedWith_[std::string(source)] = textOf(source);
    refresh();
}

QString CheckStrip::verdictText() const
{
    if (!form_.sheets().hasSheet())
        return {};
    return qs(verdictLine(form_.sheets().sheet()));
}

QString CheckStrip::warningText() const
{
    QStringList warnings;
    if (stale_)
        warnings << qs(kInputsChangedWarning);
    // With no pick yet, the map is empty and no carried warning is given. Otherwise the warning is
    // added once, as soon as any source differs from its text at the pick.
    if (carried_ && !pickedWith_.empty()) {
        for (const auto& [source, text] : pickedWith_)
            if (textOf(source) != text) {
                warnings << qs(carried_->warning);
                break;
            }
    }
    return warnings.join(QStringLiteral("；"));
}

void CheckStrip::refresh()
{
    const QString verdict = verdictText();
    verdict_->setText(verdict);
    // Any verdict other than Verdict::Ok counts as failing and turns red; without a sheet, nothing
    // does.
    const bool fails = form_.sheets().hasSheet() && verdictOf(form_.sheets().sheet()) != Verdict::Ok;
    // Through the palette, not a style sheet, so that the window's own palette (light under a dark
    // desktop) still colours the verdict that holds.
    QPalette palette = bar_->palette();
    if (fails)
        palette.setColor(QPalette::WindowText, QColor(0xb0, 0x00, 0x00));
    verdict_->setPalette(palette);
    const QString warning = warningText();
    warning_->setToolTip(warning);
    // The width floor of 80 px keeps some text before layout sizes the label; the full text stays
    // in the tooltip and in the fullText property.
    warning_->setText(warning_->fontMetrics().elidedText(warning, Qt::ElideRight, std::max(warning_->width(), 80)));
    warning_->setProperty("fullText", warning);
}

void CheckStrip::setExtraLine(const QString& text)
{
    const bool wasShown = !extra_->isHidden();
    extra_->setText(text);
    extra_->setVisible(!text.isEmpty());
    // Only switching between shown and hidden resizes; replacing one non-empty text with another
    // keeps the height.
    if (wasShown == !text.isEmpty())
        return;
    // Measured against the one-line strip and the label's font, since a label's size hint lags
    // behind while it is hidden; the status bar lays its widgets out a little below its top.
    const int height = oneLineHeight_ + (text.isEmpty() ? 0 : extra_->fontMetrics().height() + 4);
    form_.setFixedSize(form_.width(), bar_->y() + height);
    bar_->setGeometry(0, bar_->y(), form_.width(), height);
}

QDialog* CheckStrip::showCheckTable()
{
    // Callers get null until a sheet has been recorded.
    if (!form_.sheets().hasSheet())
        return nullptr;
    const Sheet& sheet = form_.sheets().sheet();
    auto* dialog = new QDialog(&form_);
    // Each call makes a new dialog that deletes itself on close, so the returned pointer is valid
    // only while it is open.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setObjectName(QStringLiteral("checkTable"));
    dialog->setWindowTitle(QStringLiteral("验算 — ") + qs(sheet.title));
    auto* layout = new QVBoxLayout(dialog);
    // One row per check, with the five cells built below.
    auto* table = new QTableWidget(static_cast<int>(sheet.checks.size()), 5, dialog);
    QStringList headings;
    for (const std::string_view heading : kCheckTableColumns)
        headings << qs(heading);
    table->setHorizontalHeaderLabels(headings);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    for (int row = 0; row < table->rowCount(); ++row) {
        const SheetCheck& check = sheet.checks[static_cast<std::size_t>(row)];
        const QStringList cells{qs(check.words), qs(check.quantity), qs(check.relation), qs(check.limit),
                                qs(checkResultWords(check))};
        for (int column = 0; column < cells.size(); ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            // A failed check is red in every cell of its row.
            if (!check.holds)
                item->setForeground(QColor(0xb0, 0, 0));
            table->setItem(row, column, item);
        }
    }
    table->resizeColumnsToContents();
    layout->addWidget(table);
    // Two wrapped labels follow the table: the note on what was not checked, and the conclusion.
    for (const std::string& text : {sheet.notChecked, "结论：" + conclusionText(sheet)}) {
        auto* label = new QLabel(qs(text), dialog);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    // The Close button emits rejected, which closes the dialog and so deletes it.
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog->resize(820, 360);
    dialog->show();
    return dialog;
}

bool CheckStrip::eventFilter(QObject* watched, QEvent* event)
{
    // The release is consumed so the watched widget does not also handle it; all other events pass
    // on.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        showCheckTable();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

CheckStrip* addCheckStrip(Form& form, const wiring::WindowData& window)
{
    // carriedInputsOf may give null, and then no carried pick is watched.
    return new CheckStrip(form, window, carriedInputsOf(window.window));
}

} // namespace zentorra::ui
