// What the program sets up at start: readable windows under a dark desktop, a Chinese UI face for
// what the windows do not define, menu keys kept out of fields, the 帮助 menu, and which window a
// member file opens in.

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QMenuBar>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>

#include "tests/gui/gui_support.h"
#include "ui/help_menu.h"
#include "ui/start.h"
#include "version.h"

namespace zentorra::testing_gui {
namespace {

// A dark desktop's palette: light text on dark grey.
QPalette darkDesktop()
{
    return QPalette(QColor(53, 53, 53));
}

class StartTest : public GuiTest {
protected:
    void SetUp() override
    {
        original_ = QApplication::palette();
        originalFont_ = QApplication::font();
        GuiTest::SetUp();
    }
    void TearDown() override
    {
        GuiTest::TearDown();
        QApplication::setPalette(original_);
        QApplication::setFont(originalFont_);
        delete guard_;
    }
    // The look as the program sets it up, under the given desktop palette, with the program's
    // windows made afresh.
    void startUnder(const QPalette& desktop)
    {
        QApplication::setPalette(desktop);
        QApplication::setFont(originalFont_);
        ui::applyDesktopLook(*qApp);
        guard_ = qApp->findChildren<ui::MenuKeyGuard*>().value(0);
        restartProgram();
    }

    QPalette original_;
    QFont originalFont_;
    QObject* guard_ = nullptr;
};

double contrast(const QColor& a, const QColor& b)
{
    return std::abs(a.lightnessF() - b.lightnessF());
}

// Under a dark desktop every text of a window stands out from the background it is drawn on, the
// menu bar's included, and a colour the window gives a label stays; under a light desktop the
// windows keep the desktop's palette.
TEST_F(StartTest, WindowsReadableUnderADarkDesktop)
{
    startUnder(darkDesktop());
    for (const auto& [button, window] :
         {std::pair{"单向板", "ban"}, {"梁", "lian"}, {"Command1", "tt"}, {"Command2", "xzm"}}) {
        ui::Form& form = open(button, window);
        const QColor background = form.palette().color(QPalette::Window);
        for (QLabel* label : form.findChildren<QLabel*>())
            EXPECT_GT(contrast(label->palette().color(QPalette::WindowText), background), 0.3)
                << window << " " << label->objectName().toStdString();
        for (QLineEdit* edit : form.findChildren<QLineEdit*>())
            EXPECT_GT(contrast(edit->palette().color(QPalette::Text), edit->palette().color(QPalette::Base)), 0.4)
                << window << " " << edit->objectName().toStdString();
        auto* bar = form.findChild<QMenuBar*>();
        ASSERT_NE(bar, nullptr);
        EXPECT_GT(contrast(bar->palette().color(QPalette::ButtonText), bar->palette().color(QPalette::Button)), 0.4);
        EXPECT_GT(contrast(bar->palette().color(QPalette::WindowText), bar->palette().color(QPalette::Window)), 0.4);
    }
    ui::Form& slab = *program->window("ban")->form();
    EXPECT_EQ(slab.control("Label2")->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    EXPECT_EQ(slab.control("Label1")->palette().color(QPalette::WindowText), QColor(Qt::black));
    // Dialogs and menus' pop-ups keep the desktop's own colours.
    QMessageBox box;
    EXPECT_EQ(box.palette().color(QPalette::Window), darkDesktop().color(QPalette::Window));
}

TEST_F(StartTest, LightDesktopPaletteLeftAsItIs)
{
    const QPalette light(QColor(239, 239, 239));
    startUnder(light);
    ui::Form& form = open("单向板", "ban");
    EXPECT_EQ(form.control("Label1")->palette().color(QPalette::WindowText), light.color(QPalette::WindowText));
    EXPECT_EQ(form.control("h")->palette().color(QPalette::Base), light.color(QPalette::Base));
}

// Message boxes, menus and dialogs get a sans-serif Chinese face, never the brush face fontconfig
// may offer for a Chinese sans-serif; the windows keep the Song face they name.
TEST_F(StartTest, InterfaceFaceIsNotTheBrushFace)
{
    startUnder(QApplication::palette());
    QMessageBox box;
    const QString face = QFontInfo(box.font()).family();
    EXPECT_FALSE(face.contains(QStringLiteral("UKai"))) << face.toStdString();
    EXPECT_EQ(ui::interfaceFont(QFont()).families().value(0), QStringLiteral("Microsoft YaHei UI"));
    ui::Form& form = open("单向板", "ban");
    EXPECT_TRUE(form.font().families().contains(QStringLiteral("宋体")));
}

// Alt with a letter opens its menu or does nothing; it never types the letter into the focused
// field or list.
TEST_F(StartTest, MenuKeysNeverReachAFieldOrList)
{
    startUnder(QApplication::palette());
    ui::Form& form = open("单向板", "ban");
    activate(form);
    QComboBox* grade = list(form, "C1");
    ASSERT_NE(grade, nullptr);
    auto* field = qobject_cast<QLineEdit*>(form.control("a"));
    ASSERT_NE(field, nullptr);
    for (QWidget* target : {static_cast<QWidget*>(grade), static_cast<QWidget*>(field)}) {
        for (const Qt::Key key : {Qt::Key_F, Qt::Key_E, Qt::Key_P, Qt::Key_H, Qt::Key_Z, Qt::Key_1}) {
            target->setFocus();
            QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
            form.activateWindow();
        }
    }
    EXPECT_EQ(text(form, "C1"), "C20");
    EXPECT_EQ(text(form, "a"), "35");
}

TEST_F(StartTest, EveryMenuHasItsKey)
{
    ui::Form& form = open("梁", "lian");
    auto* bar = form.findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    QStringList titles;
    for (QAction* action : bar->actions())
        titles << action->text();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("文件(&F)"), QStringLiteral("编辑(&E)"), QStringLiteral("计算书(&P)"),
                                   QStringLiteral("帮助(&H)")}));
}

// Settings live under a Zentorra folder (a Zentorra key on Windows), not an unknown organisation.
TEST(ProgramNames, SettingsGoUnderZentorra)
{
    const QString organisation = QCoreApplication::organizationName();
    const QString application = QCoreApplication::applicationName();
    ui::setProgramNames();
    const QString where = QSettings().fileName();
    QCoreApplication::setOrganizationName(organisation);
    QCoreApplication::setApplicationName(application);
    EXPECT_TRUE(where.contains(QStringLiteral("/Zentorra/Zentorra.")) ||
                where.endsWith(QStringLiteral("Software\\Zentorra\\Zentorra")))
        << where.toStdString();
}

class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

// F1 in a window opens the manual the build put beside the program; 关于 names the version, the
// licence, the design code and the engineer's check.
TEST_F(StartTest, HelpOpensTheManualAndSaysWhatTheProgramIs)
{
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    ui::Form& form = open("单向板", "ban");
    activate(form);
    QTest::keyClick(&form, Qt::Key_F1);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    ASSERT_EQ(catcher.urls.size(), 1);
    const QString manual = catcher.urls.front().toLocalFile();
    EXPECT_TRUE(manual.endsWith(QStringLiteral("share/doc/zentorra/manual.html"))) << manual.toStdString();
    QFile file(manual);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(QStringLiteral("使用说明")));
    EXPECT_TRUE(messages.empty());

    const QString about = ui::aboutText();
    for (const QString& part :
         {ui::qs(kVersion), QStringLiteral("MIT"), QStringLiteral("SL/T 191-96"), QStringLiteral("工程师校核")})
        EXPECT_TRUE(about.contains(part)) << part.toStdString();
}

// The window a file opens in comes from its calc column, in either encoding and with blanks around
// the name; a file that names no calculation, or cannot be read, gives a reason instead.
TEST(MemberFileWindow, FromTheCalcColumn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char* bytes;
        std::string window; // empty: refused
    };
    // clang-format off
    const Case cases[] = {
        {"\xEF\xBB\xBF" "calc,h,a,m,C1,C2\nslab,120,20,10,C20,I\n", "ban"},
        {"h,calc,C2\r\n600,\" tbeam \",\xA2\xF1\r\n",                "tt"},
        {"calc,h\nbeam-given,500\n",                                  "lian"},
        {"calc,b\nshear,250\n",                                       "xzm"},
        {"h,a,m\n120,20,10\n",                                        ""},
        {"calc,h\nwall,120\n",                                        ""},
        {"calc\n",                                                    ""},
        {"",                                                          ""},
        {"\"calc,h\nslab,1\n",                                        ""},
    };
    // clang-format on
    int k = 0;
    for (const Case& c : cases) {
        const QString path = dir.filePath(QStringLiteral("member%1.csv").arg(k++));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        QString fault;
        EXPECT_EQ(ui::memberFileWindow(path, fault), c.window) << c.bytes;
        EXPECT_EQ(fault.isEmpty(), !c.window.empty()) << c.bytes;
    }
    QString fault;
    EXPECT_EQ(ui::memberFileWindow(dir.filePath(QStringLiteral("没有.csv")), fault), "");
    EXPECT_TRUE(fault.contains(QStringLiteral("没有.csv")));
}

} // namespace
} // namespace zentorra::testing_gui

#include "start_gui_test.moc"
