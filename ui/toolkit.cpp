#include "ui/toolkit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTextDocument>
#include <QWheelEvent>
#include <algorithm>

#include "ui/desktop.h"

namespace zentorra::ui {

namespace {

constexpr int kTwipsPerPixel = 15;

// The whole caption of a label shown cut to its room.
constexpr const char* kFullCaption = "fullCaption";

int px(int twips)
{
    return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel;
}

QColor qcolor(const Rgb& rgb)
{
    return QColor(rgb.red, rgb.green, rgb.blue);
}

MessageBoxHandler& messageBoxHandler()
{
    static MessageBoxHandler handler;
    return handler;
}

// The default font of every window: the Song face at 9 points.
QFont windowDefaultFont()
{
    return fontFor(Font{"宋体", 9}, QApplication::font());
}

bool isInput(Kind kind)
{
    return kind == Kind::TextBox || kind == Kind::List;
}

// A drop-down list whose `activated` means the user picked an entry: a click or Enter on an entry
// of the open drop-down, or Up and Down on the closed list. Qt's editable combo box also reports a
// pick when its edit part, holding an entry's exact text, loses the focus or takes Return, and
// the wheel steps through the entries under a passing pointer; none of those is a pick here.
class PickList : public QComboBox {
public:
    using QComboBox::QComboBox;

protected:
    void focusOutEvent(QFocusEvent* event) override
    {
        const QSignalBlocker quiet(lineEdit()); // its editingFinished would select the typed entry
        QComboBox::focusOutEvent(event);
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            const QSignalBlocker quiet(lineEdit());
            QComboBox::keyPressEvent(event);
            return;
        }
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            event->ignore(); // they would step through the entries like Up and Down
            return;
        default:
            QComboBox::keyPressEvent(event);
        }
    }

    void wheelEvent(QWheelEvent* event) override { event->ignore(); }
};

} // namespace

QString qs(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string utf8(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QFont fontFor(const Font& font, const QFont& windowDefault)
{
    QFont result = windowDefault;
    if (!font.family.empty()) {
        QStringList families{qs(font.family)};
        // Installed faces of the nearest style: the Ming (Song) face for 宋体, the brush face for
        // the two calligraphic ones (KaiTi where Windows has no office suite that brings them).
        if (font.family == "宋体")
            families << "SimSun"
                     << "AR PL UMing CN"
                     << "AR PL UMing TW";
        else
            families << "KaiTi"
                     << "AR PL UKai CN"
                     << "AR PL UKai TW"
                     << "AR PL UMing CN";
        result.setFamilies(families);
    }
    if (font.points > 0)
        result.setPointSizeF(font.points);
    result.setBold(font.bold);
    result.setItalic(font.italic);
    result.setUnderline(font.underline);
    return result;
}

QString plainToolTip(const QString& text)
{
    // A tooltip takes any text that looks like markup as rich text; escaped, it shows as typed.
    if (!Qt::mightBeRichText(text))
        return text;
    return QStringLiteral("<p style=\"white-space:pre\">%1</p>").arg(text.toHtmlEscaped());
}

void setMessageBoxHandler(MessageBoxHandler handler)
{
    messageBoxHandler() = std::move(handler);
}

void MsgBox(QWidget* parent, const QString& text)
{
    if (messageBoxHandler()) {
        messageBoxHandler()(parent, text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Zentorra"), text, QMessageBox::Ok, parent);
    // A message may quote a file's cell or a field: never markup, images or links.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void End()
{
    // No close event reaches a window's handlers: the windows are hidden and the loop stops.
    for (QWidget* window : QApplication::topLevelWidgets())
        window->hide();
    QCoreApplication::exit(0);
}

// ---------------------------------------------------------------------------------------------

Form::Form(const WindowDef& def) : def_(def)
{
    setObjectName(qs(def.name));
    setAttribute(Qt::WA_DeleteOnClose); // closing a window is unloading it: its controls go
    setWindowTitle(qs(def.caption));
    setFont(windowDefaultFont());
    setFixedSize(px(def.clientWidth), px(def.clientHeight));
    if (def.background) {
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, qcolor(*def.background));
        setPalette(palette);
        setAutoFillBackground(true);
    }
    build();
}

Form::~Form() = default;

void Form::build()
{
    std::map<std::string_view, QWidget*> parents;
    std::vector<std::pair<int, QWidget*>> tabOrder;
    QButtonGroup* options = nullptr;

    for (const Control& c : def_.controls) {
        if (c.kind == Kind::Line)
            continue; // drawn in paintEvent
        QWidget* parent = this;
        if (!c.parent.empty() && parents.count(c.parent))
            parent = parents[c.parent];

        QWidget* widget = nullptr;
        switch (c.kind) {
        case Kind::Label: {
            auto* label = new QLabel(qs(c.text), parent);
            label->setTextFormat(Qt::PlainText); // a caption a calculation sets may quote a field
            label->setWordWrap(false);
            widget = label;
            break;
        }
        case Kind::TextBox: {
            auto* edit = new QLineEdit(qs(c.text), parent);
            edit->setTextMargins(1, 0, 1, 0);
            widget = edit;
            break;
        }
        case Kind::List: {
            auto* list = new PickList(parent);
            list->setEditable(true);
            list->setInsertPolicy(QComboBox::NoInsert);
            list->setCompleter(nullptr); // typing into the edit part never picks an entry
            for (std::string_view entry : c.entries)
                list->addItem(qs(entry));
            list->setCurrentIndex(-1);
            list->setEditText(qs(c.text));
            widget = list;
            break;
        }
        case Kind::Option: {
            auto* option = new QRadioButton(qs(c.text), parent);
            if (!options) {
                options = new QButtonGroup(this);
                options->setExclusive(false); // "not selected" must stay reachable
            }
            option->setAutoExclusive(false);
            options->addButton(option);
            option->setChecked(c.selected);
            connect(option, &QRadioButton::clicked, this, [this, option] {
                // A click selects this option and clears the others of the group.
                for (QAbstractButton* other : option->group()->buttons())
                    other->setChecked(other == option);
            });
            widget = option;
            break;
        }
        case Kind::Button:
        case Kind::PictureButton: {
            auto* button = new QPushButton(qs(c.text), parent);
            button->setAutoDefault(false);
            widget = button;
            break;
        }
        case Kind::Picture: {
            auto* picture = new QFrame(parent);
            picture->setFrameShape(QFrame::StyledPanel);
            picture->setAutoFillBackground(true);
            QPalette palette = picture->palette();
            palette.setColor(QPalette::Window, c.background ? qcolor(*c.background) : QColor(236, 240, 232));
            picture->setPalette(palette);
            parents[c.name] = picture;
            widget = picture;
            break;
        }
        case Kind::Line:
            break;
        }

        widget->setObjectName(qs(c.name));
        widget->setFont(fontFor(c.font, font()));
        if (!c.accessibleName.empty())
            widget->setAccessibleName(qs(c.accessibleName));
        else if (!isInput(c.kind))
            widget->setAccessibleName(qs(c.text));
        if (!c.tooltip.empty())
            widget->setToolTip(qs(c.tooltip));
        if (c.color || c.background) {
            QPalette palette = widget->palette();
            if (c.color) {
                palette.setColor(QPalette::WindowText, qcolor(*c.color));
                palette.setColor(QPalette::Text, qcolor(*c.color));
                palette.setColor(QPalette::ButtonText, qcolor(*c.color));
            }
            if (c.background && c.kind != Kind::Picture) {
                palette.setColor(QPalette::Button, qcolor(*c.background));
                widget->setAutoFillBackground(true);
            }
            widget->setPalette(palette);
        }

        // The table's rectangle, grown where the installed face needs more room, so that no
        // caption is clipped.
        QRect rect(px(c.at.left), px(c.at.top), px(c.at.width), px(c.at.height));
        if (c.kind == Kind::Label && c.wrap) {
            auto* label = static_cast<QLabel*>(widget);
            label->setWordWrap(true);
            rect.setHeight(std::max(rect.height(), label->heightForWidth(rect.width())));
        } else if (c.kind == Kind::Label || c.kind == Kind::Option) {
            const QSize hint = widget->sizeHint();
            rect.setWidth(std::max(rect.width(), hint.width()));
            rect.setHeight(std::max(rect.height(), hint.height()));
        } else if (c.kind == Kind::TextBox || c.kind == Kind::List) {
            rect.setHeight(std::max(rect.height(), QFontMetrics(widget->font()).height() + 4));
            // A list grows to the right until its longest entry shows whole.
            if (c.kind == Kind::List)
                rect.setWidth(std::max(rect.width(), widget->sizeHint().width()));
        } else if (c.kind == Kind::Button || c.kind == Kind::PictureButton) {
            const QSize hint = QFontMetrics(widget->font()).size(Qt::TextSingleLine, qs(c.text)) + QSize(8, 4);
            rect.setWidth(std::max(rect.width(), hint.width()));
            rect.setHeight(std::max(rect.height(), hint.height()));
        }
        widget->setGeometry(rect);

        if (c.kind == Kind::Label || c.kind == Kind::Picture)
            widget->setFocusPolicy(Qt::NoFocus);
        else if (c.tab >= 0)
            tabOrder.emplace_back(c.tab, widget);
        widgets_.emplace(std::string(c.name), widget);
    }

    std::sort(tabOrder.begin(), tabOrder.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 1; i < tabOrder.size(); ++i)
        QWidget::setTabOrder(tabOrder[i - 1].second, tabOrder[i].second);
    // The control first in the focus order has the focus when the window opens.
    if (!tabOrder.empty())
        tabOrder.front().second->setFocus(Qt::OtherFocusReason);
}

QWidget* Form::control(std::string_view name) const
{
    const auto it = widgets_.find(name);
    return it == widgets_.end() ? nullptr : it->second;
}

void Form::setMenuBar(QMenuBar* bar)
{
    bar->setParent(this);
    const int height = bar->sizeHint().height();
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child != bar && !child->isWindow())
            child->move(child->x(), child->y() + height);
    clientTop_ += height;
    setFixedSize(width(), this->height() + height);
    bar->setGeometry(0, 0, width(), height);
    bar->show();
}

void Form::run(const std::function<void()>& handler)
{
    lastMessages_.clear();
    const int runsBefore = recorder_.runs();
    QPointer<Form> alive(this);
    std::optional<CalcFault> fault;
    try {
        fault = runTrapped(handler);
    } catch (const std::exception&) {
        // Only the toolkit itself can throw here (out of memory, say); the calculations never do.
        lastMessages_ << QStringLiteral("计算无法进行，请检查输入的数据。");
        MsgBox(this, lastMessages_.back());
        if (alive)
            completeSheet(runsBefore, "计算无法进行，请检查输入的数据。");
        return;
    }
    if (fault) {
        const std::string message = reportFault(*fault);
        if (alive)
            completeSheet(runsBefore, message);
        return;
    }
    if (alive)
        completeSheet(runsBefore, {});
}

std::string Form::reportFault(const CalcFault& fault)
{
    const std::string message = faultMessage(fault, def_);
    lastMessages_ << qs(message);
    MsgBox(this, lastMessages_.back());
    return message;
}

void Form::completeSheet(int runsBefore, const std::string& fault)
{
    // A handler that began no sheet (a list pick, a clearing) leaves the last one as it was.
    if (recorder_.runs() == runsBefore)
        return;
    if (!fault.empty())
        recorder_.fault(fault);
    if (const wiring::WindowData* window = wiring::findWindow(def_.name))
        nameQuantities(recorder_.sheet(), *window);
    emit sheetRecorded();
}

void Form::onClick(std::string_view name, std::function<void()> handler)
{
    QWidget* widget = control(name);
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        connect(button, &QAbstractButton::clicked, this, [this, handler = std::move(handler)] { run(handler); });
    } else if (widget) {
        widget->installEventFilter(this);
        labelClicks_[widget] = std::move(handler);
    }
}

void Form::onPick(std::string_view name, std::function<void(int)> handler)
{
    if (auto* list = qobject_cast<QComboBox*>(control(name))) {
        // A PickList raises `activated` for the user's picks only, never for focus moves, typing
        // or text the program sets.
        connect(list, &QComboBox::activated, this,
                [this, handler = std::move(handler)](int index) { run([&] { handler(index); }); });
    }
}

void Form::onLostFocus(std::string_view name, std::function<void()> handler)
{
    if (QWidget* widget = control(name)) {
        widget->installEventFilter(this);
        lostFocus_[widget] = std::move(handler);
    }
}

bool Form::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto it = labelClicks_.find(watched);
        if (it != labelClicks_.end() && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            run(it->second);
            return true;
        }
    } else if (event->type() == QEvent::FocusOut) {
        const auto it = lostFocus_.find(watched);
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Focus leaving for another window, a message box or a popup is not leaving the field.
        if (it != lostFocus_.end() && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            const auto handler = it->second;
            run(handler);
        }
    }
    return QWidget::eventFilter(watched, event);
}

std::string Form::text(std::string_view name) const
{
    QWidget* widget = control(name);
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return utf8(edit->text());
    if (auto* label = qobject_cast<QLabel*>(widget))
        return utf8(label->property(kFullCaption).isValid() ? label->property(kFullCaption).toString() : label->text());
    if (auto* list = qobject_cast<QComboBox*>(widget))
        return utf8(list->currentText());
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return utf8(button->text());
    return {};
}

void Form::setText(std::string_view name, std::string_view text)
{
    // A calculation that has faulted changes nothing more on the window.
    if (FaultTrap::dropsEffects())
        return;
    QWidget* widget = control(name);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setText(qs(text));
        edit->setCursorPosition(0); // the start of a long number stays in view
        // A result longer than its box can still be read whole by pointing at it.
        const bool fits = edit->fontMetrics().horizontalAdvance(edit->text()) + 8 <= edit->width();
        edit->setToolTip(fits ? QString() : plainToolTip(edit->text()));
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        showCaption(*label, name, qs(text));
    } else if (auto* list = qobject_cast<QComboBox*>(widget)) {
        list->setEditText(qs(text));
    }
}

void Form::showCaption(QLabel& label, std::string_view name, const QString& caption)
{
    // A caption set while the window is open may grow to the right, up to the next control on its
    // row or the window's edge; beyond that it is cut visibly with "…" and shown whole on pointing.
    const Control* c = findControl(def_, name);
    label.setProperty(kFullCaption, caption);
    if (!c || label.wordWrap()) {
        label.setText(caption);
        return;
    }
    int room = def_.clientWidth - c->at.left;
    for (const Control& other : def_.controls) {
        const bool sameRow = other.at.top < c->at.top + c->at.height && c->at.top < other.at.top + other.at.height;
        if (other.kind != Kind::Line && other.parent == c->parent && sameRow && other.at.left > c->at.left)
            room = std::min(room, other.at.left - c->at.left);
    }
    const int available = std::max(px(c->at.width), px(room) - 2);
    const QFontMetrics metrics(label.font());
    const int needed = metrics.horizontalAdvance(caption) + 2;
    if (needed <= available) {
        label.setText(caption);
        label.setToolTip(QString());
        label.resize(std::max(needed, px(c->at.width)), label.height());
    } else {
        label.setText(metrics.elidedText(caption, Qt::ElideRight, available - 2));
        label.setToolTip(plainToolTip(caption));
        label.resize(available, label.height());
    }
}

bool Form::isSelected(std::string_view name) const
{
    auto* option = qobject_cast<QAbstractButton*>(control(name));
    return option && option->isChecked();
}

void Form::setSelected(std::string_view name, bool selected)
{
    if (FaultTrap::dropsEffects())
        return;
    auto* option = qobject_cast<QAbstractButton*>(control(name));
    if (!option)
        return;
    if (selected && option->group())
        for (QAbstractButton* other : option->group()->buttons())
            other->setChecked(false);
    option->setChecked(selected);
}

void Form::printLine(std::string_view line)
{
    if (FaultTrap::dropsEffects())
        return;
    printed_.push_back(qs(line));
    update();
}

void Form::clearPrinted()
{
    if (FaultTrap::dropsEffects())
        return;
    printed_.clear();
    update();
}

void Form::message(std::string_view text)
{
    if (FaultTrap::dropsEffects())
        return;
    lastMessages_ << qs(text);
    MsgBox(this, qs(text));
}

void Form::SetFocus(std::string_view name)
{
    if (QWidget* widget = control(name))
        widget->setFocus(Qt::OtherFocusReason);
}

int Form::ListIndex(std::string_view name) const
{
    auto* list = qobject_cast<QComboBox*>(control(name));
    return list ? list->currentIndex() : -1;
}

void Form::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.translate(0, clientTop_);
    for (const Control& c : def_.controls) {
        if (c.kind != Kind::Line)
            continue;
        painter.setPen(QPen(palette().color(QPalette::Dark), c.lineWidth));
        painter.drawLine(px(c.at.left), px(c.at.top), px(c.at.width), px(c.at.height));
    }
    // Printed text starts at the top left and runs down, over the background.
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(font());
    const QFontMetrics metrics(font());
    int baseline = metrics.ascent();
    for (const QString& line : printed_) {
        painter.drawText(0, baseline, line);
        baseline += metrics.height();
    }
}

void Form::closeEvent(QCloseEvent* event)
{
    if (mayClose_ && !mayClose_()) {
        event->ignore();
        return;
    }
    emit closing();
    event->accept();
}

// ---------------------------------------------------------------------------------------------

WindowObject::WindowObject(const WindowDef& def, QObject* parent) : QObject(parent), def_(def) {}

WindowObject::~WindowObject()
{
    if (form_)
        delete form_.data();
}

void WindowObject::setPosition(int leftTwips, int topTwips)
{
    position_ = QPoint(px(leftTwips), px(topTwips));
}

void WindowObject::Show()
{
    if (!form_) {
        form_ = new Form(def_);
        connect(form_, &Form::closing, this, [this, form = form_.data()] {
            if (form_ == form)
                form_ = nullptr;
        });
        wire(*form_);
        Form& form = *form_;
        form.run([&] { load(form); });
        if (!form_)
            return;
        opened(form);
        // Placed with all it has, a menu bar too.
        if (position_)
            form_->move(placeOnScreen(*form_, *position_));
    }
    form_->show();
    form_->raise();
    form_->activateWindow();
}

bool WindowObject::Unload()
{
    if (Form* form = form_) {
        form_ = nullptr;
        if (!form->close()) {
            form_ = form;
            return false;
        }
    }
    return true;
}

} // namespace zentorra::ui
