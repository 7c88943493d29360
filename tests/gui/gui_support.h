#pragma once

// What a GUI test does as a user: type into a field, pick a list entry, click; and the message
// boxes the windows showed, answered at once instead of waiting in a modal loop.

#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "ui/program.h"
#include "ui/toolkit.h"

namespace zentorra::testing_gui {

// Message boxes shown since the fixture started; none of them blocks.
class GuiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::setMessageBoxHandler([this](QWidget*, const QString& text) { messages.push_back(ui::utf8(text)); });
        program = std::make_unique<ui::Program>();
        program->showMenu();
    }

    void TearDown() override
    {
        program.reset();
        ui::setMessageBoxHandler({});
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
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

    // Picks an entry of a list, which raises its Click.
    static void pick(ui::Form& form, const char* list, int index)
    {
        auto* combo = qobject_cast<QComboBox*>(form.control(list));
        ASSERT_NE(combo, nullptr) << list;
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }

    static std::string text(ui::Form& form, const char* control) { return form.text(control); }

    std::unique_ptr<ui::Program> program;
    std::vector<std::string> messages;
};

} // namespace zentorra::testing_gui
