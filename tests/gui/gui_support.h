#pragma once

// What a GUI test does as a user: type into a field, pick a list entry, click; and the message
// boxes the windows showed, answered at once instead of waiting in a modal loop.

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "ui/file_dialogs.h"
#include "ui/program.h"
#include "ui/toolkit.h"

namespace zentorra::testing_gui {

// What a real modal box showed: its text and whether it took the text as plain.
struct ShownBox {
    QString text;
    bool plain = false;
};

// Runs `start`, which shows real modal boxes or the real save dialog, and answers them as a user
// does. A message box is recorded and closed. Of the save dialog, the file it would write for
// `name` typed is recorded, with whether it asks before replacing it; then it is cancelled.
// Returns the boxes shown.
struct SaveDialogSeen {
    QString fileToWrite;
    bool asksBeforeReplacing = false;
};
inline std::vector<ShownBox> answerDialogs(const QString& name, SaveDialogSeen& seen,
                                           const std::function<void()>& start)
{
    std::vector<ShownBox> shown;
    bool typed = false;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        // A box shown over the dialog first; each may be a top-level window or a child of another.
        QMessageBox* box = nullptr;
        QFileDialog* dialog = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible())
                continue;
            if (auto* found = qobject_cast<QMessageBox*>(window))
                box = found;
            if (auto* found = qobject_cast<QFileDialog*>(window))
                dialog = found;
        }
        if (box) {
            const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            shown.push_back({box->text(), label && label->textFormat() == Qt::PlainText});
            box->button(QMessageBox::Ok)->click();
        } else if (dialog && !typed) {
            typed = true;
            // What the dialog adds to a bare name before it looks for an existing file (its file
            // list fills in the background, so it is read from the dialog, not from a typed name).
            const QString suffix = dialog->defaultSuffix();
            seen.fileToWrite = QFileInfo(name).suffix().isEmpty() && !suffix.isEmpty() ? name + '.' + suffix : name;
            seen.asksBeforeReplacing = !dialog->testOption(QFileDialog::DontConfirmOverwrite) &&
                                       dialog->acceptMode() == QFileDialog::AcceptSave;
            dialog->reject();
        }
    });
    // A test that ended the program left the application quitting, which would end every modal
    // loop at once; a loop run to its end starts it afresh.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    timer.start();
    start();
    return shown;
}

// Message boxes shown since the fixture started; none of them blocks.
class GuiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::setMessageBoxHandler([this](QWidget*, const QString& text) { messages.push_back(ui::utf8(text)); });
        ui::setSaveQuestionHandler([this](QWidget*, const QString& text) {
            saveQuestions.push_back(ui::utf8(text));
            return saveAnswer;
        });
        ui::setFileQuestionHandler([this](QWidget*, bool forSaving, const QString& suggested) {
            fileQuestions.push_back({forSaving, ui::utf8(suggested)});
            return fileAnswer;
        });
        program = std::make_unique<ui::Program>();
        program->showMenu();
    }

    void TearDown() override
    {
        program.reset();
        ui::setMessageBoxHandler({});
        ui::setSaveQuestionHandler({});
        ui::setFileQuestionHandler({});
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A new run of the program: every window object is created anew, as at start.
    void restartProgram()
    {
        program.reset();
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        messages.clear();
        program = std::make_unique<ui::Program>();
        program->showMenu();
    }

    ui::Form& menu() { return *program->menu().form(); }

    // Opens a calculation window with its menu button, as the user does.
    ui::Form& open(const char* menuButton, const std::string& window)
    {
        click(menu(), menuButton);
        ui::CalcWindow* object = program->window(window);
        EXPECT_NE(object, nullptr);
        EXPECT_NE(object->form(), nullptr);
        return *object->form();
    }

    static void click(ui::Form& form, const char* control)
    {
        QWidget* widget = form.control(control);
        ASSERT_NE(widget, nullptr) << control;
        if (qobject_cast<QAbstractButton*>(widget))
            QTest::mouseClick(widget, Qt::LeftButton);
        else
            QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(2, 2));
    }

    // Replaces the text of a field by typing, the way the keyboard would.
    static void type(ui::Form& form, const char* control, const QString& text)
    {
        auto* edit = qobject_cast<QLineEdit*>(form.control(control));
        ASSERT_NE(edit, nullptr) << control;
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        // Committed as an input method does, so Chinese and full-width text arrive too.
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(edit, &commit);
    }

    // The window active and focused as on a desktop, so that focus moves raise their events.
    static void activate(QWidget& window)
    {
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    static QComboBox* list(ui::Form& form, const char* name)
    {
        auto* combo = qobject_cast<QComboBox*>(form.control(name));
        EXPECT_NE(combo, nullptr) << name;
        return combo;
    }

    // Opens a list's drop-down with its key. (Opened by a click on its arrow, the drop-down lets
    // a click soon after pass as the end of the opening click.)
    static QAbstractItemView* openDropDown(QComboBox& combo)
    {
        QTest::keyClick(&combo, Qt::Key_F4);
        QAbstractItemView* view = combo.view();
        EXPECT_TRUE(QTest::qWaitFor([view] { return view->isVisible(); })) << "the drop-down did not open";
        return view;
    }

    // Picks an entry as the user does, which raises the list's Click: opens the drop-down and
    // clicks the entry with the mouse.
    static void pick(ui::Form& form, const char* name, int index)
    {
        QComboBox* combo = list(form, name);
        ASSERT_NE(combo, nullptr);
        QAbstractItemView* view = openDropDown(*combo);
        const QPoint entry = view->visualRect(view->model()->index(index, combo->modelColumn())).center();
        QTest::mouseMove(view->viewport(), entry);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, entry);
        ASSERT_FALSE(view->isVisible()) << name << ": the drop-down stayed open";
        ASSERT_EQ(combo->currentIndex(), index) << name;
    }

    // Types into a list's edit part with the keyboard, replacing its text; no entry is picked.
    static void typeInto(ui::Form& form, const char* name, const QString& text)
    {
        QComboBox* combo = list(form, name);
        ASSERT_NE(combo, nullptr);
        combo->setFocus(Qt::MouseFocusReason);
        combo->lineEdit()->selectAll();
        QTest::keyClick(combo, Qt::Key_Delete);
        QTest::keyClicks(combo, text);
    }

    // Clicks into a control and then into another, moving the focus as the mouse does.
    static void clickInAndOut(ui::Form& form, const char* into, const char* outTo)
    {
        QWidget* in = form.control(into);
        if (auto* combo = qobject_cast<QComboBox*>(in))
            in = combo->lineEdit();
        QTest::mouseClick(in, Qt::LeftButton, {}, QPoint(4, in->height() / 2));
        EXPECT_TRUE(form.control(into)->hasFocus()) << into;
        QWidget* out = form.control(outTo);
        QTest::mouseClick(out, Qt::LeftButton, {}, QPoint(4, out->height() / 2));
        EXPECT_TRUE(out->hasFocus()) << outTo;
    }

    static std::string text(ui::Form& form, const char* control) { return form.text(control); }

    // The entries of a list, in index order.
    static QStringList entries(ui::Form& form, const char* list)
    {
        auto* combo = qobject_cast<QComboBox*>(form.control(list));
        QStringList items;
        for (int i = 0; combo && i < combo->count(); ++i)
            items << combo->itemText(i);
        return items;
    }

    std::unique_ptr<ui::Program> program;
    std::vector<std::string> messages;
    // Whether to save changes before a window closes: asked, and answered with saveAnswer.
    std::vector<std::string> saveQuestions;
    ui::SaveAnswer saveAnswer = ui::SaveAnswer::Discard;
    // Which file to open or save to: asked (for saving?, what was suggested), and answered.
    std::vector<std::pair<bool, std::string>> fileQuestions;
    QString fileAnswer;
};

} // namespace zentorra::testing_gui
