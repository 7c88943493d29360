// The check strip below each calculation window: the verdict of the last calculation, the warning
// once an input changes after it, the shear window's warning once a source of h0 and Vcb changes
// after the load type was picked, and the full table on a click; the window's controls stay put.

#include <QDialog>
#include <QStatusBar>
#include <QTableWidget>

#include "tests/gui/gui_support.h"
#include "ui/check_strip.h"

namespace zentorra::testing_gui {
namespace {

class CheckStripTest : public GuiTest {
protected:
    static QStatusBar& strip(ui::Form& form)
    {
        auto* bar = form.findChild<QStatusBar*>(QStringLiteral("checkStrip"));
        EXPECT_NE(bar, nullptr);
        return *bar;
    }
    static QString shown(ui::Form& form, const char* label)
    {
        return strip(form).findChild<QLabel*>(QString::fromLatin1(label))->text();
    }
    static QString warning(ui::Form& form)
    {
        return strip(form).findChild<QLabel*>(QStringLiteral("staleWarning"))->property("fullText").toString();
    }
};

TEST_F(CheckStripTest, SaysTheVerdictAndWarnsOnceAnInputChanges)
{
    ui::Form& form = open("单向板", "ban");
    // The strip lies below the client area and the last control.
    EXPECT_GE(strip(form).y(), form.control("计算")->geometry().bottom());
    EXPECT_EQ(strip(form).geometry().bottom(), form.height() - 1);
    EXPECT_EQ(shown(form, "verdict"), QString());

    type(form, "h", "150");
    type(form, "a", "35");
    type(form, "m", "60");
    pick(form, "C1", 0);
    pick(form, "C2", 0);
    click(form, "计算");
    EXPECT_EQ(form.text("x"), "3804"); // the number stays as the window defines it
    EXPECT_EQ(shown(form, "verdict"), QStringLiteral("不满足：截面抵抗矩系数不超过限值（不超筋）"));
    EXPECT_EQ(warning(form), QString());

    type(form, "m", "10");
    EXPECT_EQ(warning(form), QStringLiteral("输入已改动，结果为上次计算"));
    EXPECT_EQ(form.text("x"), "3804");
    click(form, "计算");
    EXPECT_EQ(shown(form, "verdict"), QStringLiteral("满足"));
    EXPECT_EQ(shown(form, "extraLine"), QStringLiteral("实配：Φ10@180（436.1 mm²/m）")); // the bars for x = 431
    EXPECT_EQ(warning(form), QString());

    pick(form, "C1", 1);
    EXPECT_EQ(warning(form), QStringLiteral("输入已改动，结果为上次计算"));
}

TEST_F(CheckStripTest, TheShearWindowNoticesAnInputOfH0ChangedAfterTheLoadType)
{
    ui::Form& form = open("Command2", "xzm");
    type(form, "b", "250");
    type(form, "h", "800");
    type(form, "hf", "0");
    type(form, "ass", "35");
    type(form, "v", "150");
    pick(form, "c1", 0);
    pick(form, "C3", 0);
    pick(form, "c5", 1);
    pick(form, "c4", 0);
    EXPECT_EQ(warning(form), QString());

    type(form, "h", "500");
    const QString stale = QStringLiteral("h0、Vcb 仍按选择荷载类型时的输入，请重新选择'是否为均布荷载'");
    EXPECT_EQ(warning(form), stale);
    click(form, "js1");
    EXPECT_TRUE(warning(form).contains(stale)) << ui::utf8(warning(form));

    pick(form, "c4", 0); // the same entry again: h0 and Vcb change, the spacing shown does not
    EXPECT_EQ(warning(form), QStringLiteral("输入已改动，结果为上次计算"));
    click(form, "js1");
    EXPECT_EQ(warning(form), QString());
    EXPECT_EQ(form.text("ss"), "204");

    // A too-small section is 不满足, never a completed design.
    type(form, "v", "300");
    click(form, "js1");
    EXPECT_TRUE(shown(form, "verdict").startsWith(QStringLiteral("不满足："))) << ui::utf8(shown(form, "verdict"));
}

// A further line (the bars chosen, say) grows the window below its controls, and goes again.
TEST_F(CheckStripTest, AnExtraLineGrowsTheWindowBelowItsControls)
{
    ui::Form& form = open("单向板", "ban");
    auto* checkStrip = form.findChild<ui::CheckStrip*>();
    ASSERT_NE(checkStrip, nullptr);
    const int height = form.height();
    const QPoint button = form.control("计算")->pos();
    checkStrip->setExtraLine(QStringLiteral("实配钢筋 φ10@150"));
    EXPECT_GT(form.height(), height);
    EXPECT_EQ(strip(form).geometry().bottom(), form.height() - 1);
    EXPECT_EQ(form.control("计算")->pos(), button);
    checkStrip->setExtraLine({});
    EXPECT_EQ(form.height(), height);
}

TEST_F(CheckStripTest, AClickOpensTheFullCheckTable)
{
    ui::Form& form = open("单向板", "ban");
    type(form, "h", "120");
    type(form, "a", "20");
    type(form, "m", "10");
    pick(form, "C1", 0);
    pick(form, "C2", 0);
    click(form, "计算");
    QTest::mouseClick(strip(form).findChild<QLabel*>(QStringLiteral("verdict")), Qt::LeftButton);
    auto* dialog = form.findChild<QDialog*>(QStringLiteral("checkTable"));
    ASSERT_NE(dialog, nullptr);
    auto* table = dialog->findChild<QTableWidget*>();
    ASSERT_NE(table, nullptr);
    // The slab's three checks, then that of its bars.
    EXPECT_EQ(table->rowCount(), 4);
    EXPECT_EQ(table->item(2, 4)->text(), QStringLiteral("满足"));
    EXPECT_EQ(table->item(3, 0)->text(), QStringLiteral("实配 As ≥ 计算 As"));
    EXPECT_EQ(table->item(3, 4)->text(), QStringLiteral("满足"));
    dialog->close();
}

} // namespace
} // namespace zentorra::testing_gui
