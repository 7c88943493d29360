// The least a Qt program does to show the main menu as the user sees it: the same window, size,
// colours, captions and faces, linked against Qt Widgets alone; startup_timer times it against the
// program. Like any window that must not clip its text, it sizes each control to the installed
// face before it is shown (a layout would do the same in show()), so it loads the font before its
// window maps, as the program does. Built with STARTUP_BARE_UNMEASURED it places the controls at
// the menu's rectangles unmeasured (the same pixels with the faces of a Debian system) and so
// loads the font only to paint its first frame, after the window has mapped.

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <algorithm>

namespace {

// The Song face and the installed faces the program puts behind it.
QFont songFace(double points)
{
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("AR PL UMing CN"),
                      QStringLiteral("AR PL UMing TW")});
    font.setPointSizeF(points);
    return font;
}

// The rectangle the menu gives a control, grown to what its text needs.
template <typename NeededSize> void place(QWidget& control, const QRect& rect, [[maybe_unused]] NeededSize needed)
{
#ifdef STARTUP_BARE_UNMEASURED
    control.setGeometry(rect);
#else
    const QSize size = needed();
    control.setGeometry(
        QRect(rect.topLeft(), QSize(std::max(rect.width(), size.width()), std::max(rect.height(), size.height()))));
#endif
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Zentorra--------Halvmark-------------Quillon设计"));
    window.setFont(songFace(9));
    window.setFixedSize(535, 152);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(214, 230, 214));
    window.setPalette(palette);
    window.setAutoFillBackground(true);

    // The menu's buttons, in pixels; the first on its own pink.
    struct Button {
        const char* text;
        QRect rect;
    };
    const Button buttons[] = {
        {"单向板计算", {40, 8, 81, 33}}, {"矩形梁", {136, 8, 81, 33}},     {"退出", {352, 8, 73, 33}},
        {"T形梁", {248, 8, 65, 33}},     {"斜截面计算", {40, 56, 81, 33}},
    };
    for (const Button& b : buttons) {
        const QString text = QString::fromUtf8(b.text);
        auto* button = new QPushButton(text, &window);
        button->setFont(window.font());
        place(*button, b.rect,
              [&] { return QFontMetrics(button->font()).size(Qt::TextSingleLine, text) + QSize(8, 4); });
        if (&b == &buttons[0]) {
            QPalette pink = button->palette();
            pink.setColor(QPalette::Button, QColor(255, 192, 255));
            button->setPalette(pink);
            button->setAutoFillBackground(true);
        }
    }

    QFont captionFace = songFace(10.5);
    captionFace.setBold(true);
    captionFace.setUnderline(true);
    auto* caption = new QLabel(QStringLiteral("设计依据:水工混凝结构设计规范SL/T191-96"), &window);
    caption->setFont(captionFace);
    place(*caption, {72, 112, 313, 25}, [&] { return caption->sizeHint(); });

    window.move(80, 40);
    window.show();
    return QApplication::exec();
}
