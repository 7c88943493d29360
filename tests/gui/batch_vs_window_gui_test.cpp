// The batch command and the windows give the same answers: each row of a table is typed and
// picked into a freshly opened window, its button clicked, and every control the batch writes is
// compared with what the window shows, the faults included.

#include <QCoreApplication>
#include <QFocusEvent>
#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <map>

#include "core/wiring.h"
#include "table/calcs.h"
#include "table/csv.h"
#include "tests/gui/gui_support.h"

namespace zentorra::testing_gui {
namespace {

struct CalcOnWindow {
    const char* calc;
    const char* menuButton;
    const char* window;
    const char* button; // the handler the batch runs
    std::string table;  // list cells spell an entry exactly as the list does
};

// Worked examples, each kind of fault, and cells with blanks, units and nothing in them. No row
// fails a shear field's length check or ends the program, which only the window does.
const std::vector<CalcOnWindow>& calcsOnWindows()
{
    static const std::vector<CalcOnWindow> all{
        {"slab", "单向板", "ban", "计算",
         "h,a,m,C1,C2\n"
         "120,20,10,C20,I\n"
         "150,35,80,C20,I\n"
         " 100 ,15,8,C25,II\n"
         "120,20,,C20,I\n"
         "120,20,10,C20,\n"
         "12a,20,10,C30,I\n"
         "120,120,10,C35,II\n"},
        {"beam", "梁", "lian", "gk1",
         "h,b,ass,asss,m,at,C1,C2\n"
         "500,250,35,35,100,,C20,Ⅰ\n"
         "500,250,35,35,250,,C20,Ⅰ\n"
         "500,250,35,35,,,C20,Ⅰ\n"
         "500,250mm,35,35,100,,C25,Ⅱ\n"
         "500,250,,35,250,,C30,III\n"
         ",,,,,,,\n"},
        {"beam-given", "梁", "lian", "Command1",
         "h,b,ass,asss,m,at,C1,C2\n"
         "500,250,35,35,200,600,C20,Ⅰ\n"
         "500,250,35,35,70,600,C20,Ⅰ\n"
         "500,250,35,35,40,600,C20,Ⅰ\n"
         "500,250,35,35,350,600,C35,III\n"
         "500,250,,35,70,600,C20,Ⅰ\n"
         "500,250,35,35,70, 600 ,C20,Ⅰ\n"
         "500,250,35,35,70,600,,\n"},
        {"flange", "Command1", "tt", "Command1",
         "h,b,hf,l,ass,asss,m,section\n"
         "600,250,100,6000,35,35,300,T\n"
         "600,250,100,6000,35,35,300,L\n"
         "600,250,40,3000,35,35,,T\n"
         "600,250,100,6000,35,600,300,T\n"
         "600,250,100,6000,35,600,300,L\n"
         "600,250,100,6000,,35,300,T\n"
         "600,250.5,100,6000,35,35,300,T\n"},
        {"tbeam", "Command1", "tt", "Command2",
         "h,b,hf,bf,l,ass,asss,m,C1,C2\n"
         "600,250,100,1450,6000,35,35,300,  C20,　　Ⅰ\n"
         "600,250,80,600,6000,35,35,500,  C25,　　Ⅱ\n"
         "600,250,100,1450,6000,35,35,746.75,  C20,　　Ⅰ\n"
         "600,,100,1450,6000,35,35,300,  C20,　　Ⅰ\n"
         "600,,80,600,6000,35,35,500,  C25,　　Ⅱ\n"
         "600,250,100,1450,6000,35,35,300,,\n"
         "600.5,250,100,1450,6000,35,35,300 kN.m,  C35,　　Ⅲ\n"},
        {"shear", "Command2", "xzm", "js1",
         "b,h,hf,ass,v,tr,asb,a,c1,C2,C3,c5,c4\n"
         "250,500,0,35,150,1.5,0,0,C20,,  I,φ8,   是\n"
         "250,500,0,35,80,1.5,0,0,C20,,  I,φ8,   是\n"
         "250,500,0,35,200,2,402,45,C20,  II,  I,φ8,\"不,集中力\"\n"
         "250,500,0,35,200,,402,45,C25,  III, III,φ10,\"不,集中力\"\n"
         "150,800,100,40,200,1.5,0,0,C20,,  I,φ6,   是\n"
         "250,500,0,35,150,1.5,0,0,C20,,  I,φ8,\n"
         "abc,500,0,35,150,1.5,0,0,C20,,  I,φ8,   是\n"
         "250,500,0,35,15O,1.5,0,0,C20,,  I,φ8,   是\n"},
    };
    return all;
}

using Records = std::vector<std::vector<std::string>>;

Records parse(const std::string& csv)
{
    batch::StringSource source(csv);
    batch::CsvReader reader(source);
    Records records;
    while (reader.next() == batch::CsvReader::Status::Record) {
        std::vector<std::string> record;
        for (std::size_t i = 0; i < reader.size(); ++i)
            record.emplace_back(reader[i]);
        records.push_back(record);
    }
    EXPECT_TRUE(reader.error().empty()) << reader.error();
    return records;
}

// The built batch command beside this test program, fed the table on standard input.
std::string runBatch(const std::string& calc, const std::string& table)
{
    const QString program = QCoreApplication::applicationDirPath() + "/zentorra-batch";
    QProcess process;
    process.start(program, {QString::fromStdString(calc)});
    if (!process.waitForStarted(10000)) {
        ADD_FAILURE() << "cannot start " << program.toStdString() << ": build the target zentorra-batch";
        return {};
    }
    process.write(table.data(), static_cast<qint64>(table.size()));
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QByteArray out = process.readAllStandardOutput();
    return std::string(out.constData(), static_cast<std::size_t>(out.size()));
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "\n") + line;
    return text;
}

class BatchAgainstWindow : public GuiTest {
protected:
    static int entryIndex(ui::Form& form, const std::string& list, const std::string& entry)
    {
        auto* combo = qobject_cast<QComboBox*>(form.control(list));
        EXPECT_NE(combo, nullptr) << list;
        return combo ? combo->findText(QString::fromStdString(entry), Qt::MatchExactly) : -1;
    }

    void compare(const CalcOnWindow& calc)
    {
        const Records rows = parse(calc.table);
        const Records answers = parse(runBatch(calc.calc, calc.table));
        ASSERT_EQ(answers.size(), rows.size()) << calc.calc;
        const std::vector<std::string>& header = rows[0];
        const std::vector<std::string>& answerHeader = answers[0];
        // The fault is followed by the verdict, the failed checks and the bars placed.
        const auto faultAt = std::find(answerHeader.begin(), answerHeader.end(), "fault");
        ASSERT_NE(faultAt, answerHeader.end());
        const std::size_t faultColumn = static_cast<std::size_t>(faultAt - answerHeader.begin());
        ASSERT_LT(faultColumn + 2, answerHeader.size());
        ASSERT_EQ(answerHeader[faultColumn + 1], "verdict");
        ASSERT_EQ(answerHeader[faultColumn + 2], "failed-checks");
        const BarColumns barSet = batch::findCalc(calc.calc)->bars;
        ASSERT_EQ(answerHeader.size() - faultColumn - 3, barColumns(barSet).size());

        for (std::size_t r = 1; r < rows.size(); ++r) {
            SCOPED_TRACE(std::string(calc.calc) + " row " + std::to_string(r));
            const std::vector<std::string>& row = rows[r];
            const std::vector<std::string>& answer = answers[r];
            ASSERT_EQ(answer.size(), answerHeader.size());

            restartProgram();
            ui::Form& form = open(calc.menuButton, calc.window);
            // The lists are picked in the order the wiring gives, after every other cell.
            const wiring::WindowData* data = wiring::findWindow(calc.window);
            ASSERT_NE(data, nullptr);
            const wiring::Calculation* calculation = wiring::findCalculation(*data, calc.button);
            ASSERT_NE(calculation, nullptr);
            std::map<std::string, std::string, std::less<>> picks;
            for (std::size_t c = 0; c < header.size(); ++c) {
                const std::string& column = header[c];
                if (const wiring::OptionGroup* group = wiring::findOptionGroup(*data, column)) {
                    for (const wiring::EntryAlias& alias : group->aliases)
                        if (row[c] == alias.text)
                            click(form, std::string(group->options[static_cast<std::size_t>(alias.index)]).c_str());
                } else if (wiring::findList(*data, column)) {
                    picks[column] = row[c];
                } else {
                    type(form, column.c_str(), QString::fromStdString(row[c]));
                }
            }
            for (const std::string_view list : calculation->lists) {
                const std::string name(list);
                const auto cell = picks.find(list);
                if (cell == picks.end() || cell->second.empty()) {
                    // The list keeps its opening text without a pick, also when the focus passes
                    // through it, as a batch row with the cell empty does.
                    for (QEvent::Type passing : {QEvent::FocusIn, QEvent::FocusOut}) {
                        QFocusEvent event(passing, Qt::TabFocusReason);
                        QApplication::sendEvent(form.control(name), &event);
                    }
                    continue;
                }
                const int index = entryIndex(form, name, cell->second);
                ASSERT_GE(index, 0) << name << " \"" << cell->second << "\"";
                pick(form, name.c_str(), index);
            }
            ASSERT_TRUE(messages.empty()) << messages.front(); // no pick faulted in these rows
            click(form, calc.button);

            const std::string& fault = answer[faultColumn];
            std::vector<std::string> shown = messages;
            // The window reports a fault in one more message box after the handler's own.
            if (!fault.empty()) {
                ASSERT_FALSE(shown.empty()) << "the batch says " << fault << ", the window showed nothing";
                shown.pop_back();
            }
            // The window's sheet gives the verdict the batch gives.
            const Sheet& sheet = form.sheets().sheet();
            const Verdict verdict = verdictOf(sheet);
            EXPECT_EQ(answer[faultColumn + 1], verdict == Verdict::Ok      ? "ok"
                                               : verdict == Verdict::Fails ? "fails"
                                                                           : "");
            std::string failed;
            for (const SheetCheck& check : sheet.checks)
                if (!check.holds && verdict == Verdict::Fails && failed.find(check.name) == std::string::npos)
                    failed += (failed.empty() ? "" : ";") + check.name; // top and bottom bars fail as one
            EXPECT_EQ(answer[faultColumn + 2], failed);
            for (std::size_t c = header.size(); c < faultColumn; ++c) {
                const std::string& output = answerHeader[c];
                std::string window;
                if (output == "message") {
                    window = joined(shown);
                } else if (output == "printed") {
                    std::vector<std::string> lines;
                    for (const QString& line : form.printedLines())
                        lines.push_back(ui::utf8(line));
                    window = joined(lines);
                } else {
                    window = text(form, output.c_str());
                }
                EXPECT_EQ(answer[c], window) << output;
            }
            // The window's sheet holds the same choice as the batch's columns.
            const std::vector<std::string> placed = fault.empty() && sheet.bars
                                                        ? barCells(*sheet.bars, barSet)
                                                        : std::vector<std::string>(barColumns(barSet).size());
            EXPECT_EQ(
                std::vector<std::string>(answer.begin() + static_cast<std::ptrdiff_t>(faultColumn) + 3, answer.end()),
                placed);
        }
    }
};

TEST_F(BatchAgainstWindow, SlabBeamTbeamFlangeAndShearAgreeRowByRow)
{
    for (const CalcOnWindow& calc : calcsOnWindows())
        compare(calc);
}

} // namespace
} // namespace zentorra::testing_gui
