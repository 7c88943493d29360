// The member files the browser edition's test opens and saves (tests/fixtures/member_*.csv) are
// the desktop's own: the desktop writes each byte for byte from the same inputs and opens it to
// them, so a page that opens and writes these files exchanges members with the desktop.

#include <QFile>

#include "tests/gui/gui_support.h"

namespace zentorra::testing_gui {
namespace {

struct FixtureCase {
    const char* menuButton;
    const char* window;
    const char* fixture;
    std::vector<std::pair<const char*, QString>> typed;
    std::vector<std::pair<const char*, int>> picked;
    const char* option; // clicked, or nullptr
};

std::string fixtureBytes(const char* name)
{
    QFile file(QStringLiteral(ZENTORRA_FIXTURES "/") + QString::fromUtf8(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    const QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

TEST_F(GuiTest, TheWebEditionsMemberFixturesAreTheDesktopsOwnFiles)
{
    // clang-format off
    const std::vector<FixtureCase> cases{
        {"单向板",   "ban", "member_slab.csv",  {{"h", "120"}, {"a", "20"}, {"m", "10"}}, {{"C1", 0}, {"C2", 0}}, nullptr},
        {"Command1", "tt",  "member_tbeam.csv", {{"h", "600"}, {"b", "250"}, {"hf", "80"}, {"bf", "600"}, {"l", "6000"},
                                                 {"ass", "35"}, {"asss", "35"}, {"m", "500"}},
                                                {{"C1", 1}, {"C2", 1}}, "Option2"},
    };
    // clang-format on
    for (const FixtureCase& c : cases) {
        SCOPED_TRACE(c.window);
        restartProgram();
        ui::Form& form = open(c.menuButton, c.window);
        for (const auto& [field, text] : c.typed)
            type(form, field, text);
        for (const auto& [list, index] : c.picked)
            pick(form, list, index);
        if (c.option)
            click(form, c.option);
        EXPECT_EQ(program->window(c.window)->member().fileText(), fixtureBytes(c.fixture));

        restartProgram();
        ui::Form& opened = open(c.menuButton, c.window);
        ASSERT_TRUE(program->window(c.window)->member().openFile(QStringLiteral(ZENTORRA_FIXTURES "/") + c.fixture));
        EXPECT_TRUE(messages.empty());
        for (const auto& [field, text] : c.typed)
            EXPECT_EQ(opened.text(field), text.toStdString()) << field;
        EXPECT_EQ(program->window(c.window)->member().fileText(), fixtureBytes(c.fixture));
    }
}

} // namespace
} // namespace zentorra::testing_gui
