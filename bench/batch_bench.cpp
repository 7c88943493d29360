// Rows per second of the batch command on tables held in memory: the whole way (read, compute,
// write) per calculation, and the CSV reading and the fresh window alone, to see where the time
// of a row goes.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "cli/batch.h"
#include "core/memory_fields.h"
#include "core/slab.h"
#include "forms/slab_controls.h"

namespace zentorra::batch {

// Worked examples of each window, varied from row to row the way a real table varies.
struct BenchTable {
    const char* calc;
    const char* header;
    std::vector<std::string> rows;
};

const std::vector<BenchTable>& benchTables()
{
    static const std::vector<BenchTable> all{
        {"slab",
         "h,a,m,C1,C2",
         {"120,20,10,C20,I", "100,15,8,C25,II", "200,35,40,C30,II", "150,35,60,C20,I", "100,20,20,C20,I",
          "120,20,-10,C20,I", "180,25,35.5,C35,II", "250,30,72,C30,I"}},
        {"beam",
         "h,b,ass,asss,m,C1,C2",
         {"500,250,35,35,100,C20,I", "500,250,35,35,250,C20,I", "600,300,40,40,180,C25,II",
          "450,200,35,35,90,C30,III"}},
        {"beam-given",
         "h,b,ass,asss,at,m,C1,C2",
         {"500,250,35,35,600,200,C20,I", "500,250,35,35,600,70,C20,I", "500,250,35,35,600,350,C20,I",
          "600,300,40,40,400,220,C25,II"}},
        {"flange",
         "h,b,hf,l,ass,asss,m,section",
         {"600,250,100,6000,35,35,300,T", "600,250,40,6000,35,35,300,T", "600,250,100,6000,35,35,300,L",
          "700,300,120,7200,40,40,420,T"}},
        {"tbeam",
         "h,b,hf,bf,l,ass,asss,m,C1,C2",
         {"600,250,100,1450,6000,35,35,300,C20,I", "600,250,80,600,6000,35,35,500,C25,II",
          "600,250,100,1450,6000,35,35,746.75,C20,I", "700,300,120,1800,7200,40,40,420,C30,III"}},
        {"shear",
         "b,h,hf,ass,v,tr,asb,a,c1,C2,C3,c5,c4",
         {"250,500,0,35,150,1.5,0,0,C20,,I,8,是", "250,500,0,35,200,2,402,45,C20,II,I,8,集中力",
          "150,800,100,40,200,1.5,0,0,C20,,I,8,是", "300,700,0,40,260,1.5,0,0,C30,,II,10,是"}},
    };
    return all;
}

std::string table(const BenchTable& bench, std::size_t rows)
{
    std::string text = std::string(bench.header) + "\n";
    for (std::size_t i = 0; i < rows; ++i)
        text += bench.rows[i % bench.rows.size()] + "\n";
    return text;
}

// A random table of one calculation, the same for the same seed: plausible members with a fault put
// into `faultPercent` of the rows (a cell that is no number, a zero, a value out of range, a grade
// never picked or naming no entry) besides the rows whose design itself fails.
class RandomRows {
public:
    explicit RandomRows(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}

    std::uint64_t next()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return state_;
    }
    // Uniform in lo..hi with `decimals` decimals, as an engineer types it.
    std::string number(int lo, int hi, int decimals = 0)
    {
        int scale = 1;
        for (int i = 0; i < decimals; ++i)
            scale *= 10;
        const std::int64_t span = static_cast<std::int64_t>(hi - lo) * scale + 1;
        const std::int64_t v = static_cast<std::int64_t>(lo) * scale + static_cast<std::int64_t>(next() % span);
        std::string text = std::to_string(v / scale);
        if (v < 0 && v / scale == 0)
            text = "-0";
        if (decimals > 0 && v % scale != 0) {
            std::string fraction = std::to_string(std::abs(v % scale));
            fraction.insert(0, static_cast<std::size_t>(decimals) - fraction.size(), '0');
            while (fraction.back() == '0')
                fraction.pop_back();
            text += "." + fraction;
        }
        return text;
    }
    std::string_view pick(std::initializer_list<std::string_view> choices)
    {
        return choices.begin()[next() % choices.size()];
    }
    bool chance(int percent) { return static_cast<int>(next() % 100) < percent; }

private:
    std::uint64_t state_;
};

// Puts a fault into one cell: a grade never picked or naming no entry, or a number cell that is
// no number, empty, out of range or zero.
void spoil(std::vector<std::string>& cells, const std::vector<std::size_t>& gradeCells, RandomRows& r)
{
    if (r.chance(30)) {
        cells[gradeCells[r.next() % gradeCells.size()]] = r.pick({"", "C40", "IV"});
    } else {
        std::size_t numbers = cells.size() - gradeCells.size();
        cells[r.next() % numbers] = r.pick({"", "12a", "x", "1e999", "0"});
    }
}

// One row's cells for `calc`; a fault is put into one cell of `faultPercent` of the rows.
// `gradeCells`, where given, gets the places of the grade cells.
std::vector<std::string> randomRow(std::string_view calc, RandomRows& r, int faultPercent,
                                   std::vector<std::size_t>* gradeCellsOut = nullptr)
{
    std::vector<std::string> cells;
    std::vector<std::size_t> gradeCells;
    const auto grade = [&](std::initializer_list<std::string_view> names) {
        gradeCells.push_back(cells.size());
        cells.emplace_back(r.pick(names));
    };
    const auto concrete = [&] { grade({"C20", "C25", "C30", "C35"}); };
    if (calc == "slab") {
        cells = {r.number(80, 300), r.number(15, 40), r.number(-10, 50, 1)};
        concrete();
        grade({"I", "II"});
    } else if (calc == "beam" || calc == "beam-given") {
        cells = {r.number(300, 900), r.number(150, 400), r.number(25, 50), r.number(25, 50)};
        if (calc == "beam-given")
            cells.push_back(r.number(0, 1500));
        cells.push_back(r.number(20, 600, 1));
        concrete();
        grade({"I", "II", "III"});
    } else if (calc == "flange") {
        cells = {r.number(400, 1000), r.number(150, 400), r.number(20, 150),    r.number(3000, 9000),
                 r.number(25, 50),    r.number(25, 50),   r.number(100, 600, 1)};
        grade({"T", "L", ""});
    } else if (calc == "tbeam") {
        cells = {r.number(400, 1000),  r.number(200, 400), r.number(60, 150), r.number(400, 2000),
                 r.number(3000, 9000), r.number(25, 50),   r.number(25, 50),  r.number(100, 650, 2)};
        concrete();
        grade({"I", "II", "III"});
    } else {
        cells = {
            r.number(150, 400),   r.number(300, 1000), r.number(0, 150), r.number(25, 50),
            r.number(50, 400, 1), r.number(1, 4, 1),   r.number(0, 800), std::string(r.pick({"0", "30", "45", "60"}))};
        concrete();
        grade({"", "I", "II", "III"});
        grade({"I", "II", "III"});
        grade({"6", "8", "10", "φ8"});
        grade({"是", "集中力"});
    }
    if (r.chance(faultPercent))
        spoil(cells, gradeCells, r);
    if (gradeCellsOut)
        *gradeCellsOut = gradeCells;
    return cells;
}

std::string randomTable(const BenchTable& bench, std::size_t rows, std::uint64_t seed, int faultPercent)
{
    RandomRows r(seed);
    std::string text = std::string(bench.header) + "\n";
    for (std::size_t i = 0; i < rows; ++i) {
        const std::vector<std::string> cells = randomRow(bench.calc, r, faultPercent);
        for (std::size_t k = 0; k < cells.size(); ++k)
            text += (k ? "," : "") + cells[k];
        text += "\n";
    }
    return text;
}

// A table as an engineer would run it: random members whose design goes through (the rows the
// calculation itself faults on, over-reinforced sections mostly, are drawn again), with a fault put
// into `faultPercent` of the rows.
std::string realisticTable(const BenchTable& bench, std::size_t rows, std::uint64_t seed, int faultPercent)
{
    RandomRows r(seed);
    const Calc* calc = findCalc(bench.calc);
    std::string text = std::string(bench.header) + "\n";
    std::size_t written = 0;
    while (written < rows) {
        // Candidates in batches, each run through the calculation once.
        std::vector<std::vector<std::string>> candidates;
        std::vector<std::vector<std::size_t>> gradeCells;
        std::string batch = std::string(bench.header) + "\n";
        for (int i = 0; i < 4096; ++i) {
            gradeCells.emplace_back();
            candidates.push_back(randomRow(bench.calc, r, 0, &gradeCells.back()));
            for (std::size_t k = 0; k < candidates.back().size(); ++k)
                batch += (k ? "," : "") + candidates.back()[k];
            batch += "\n";
        }
        StringSource source(batch);
        StringSink sink;
        std::string error;
        if (runTable(*calc, source, sink, error) != kExitDone)
            return text;
        StringSource answerSource(sink.text);
        CsvReader answer(answerSource);
        answer.next();
        std::size_t faultCell = 0;
        while (faultCell < answer.size() && answer[faultCell] != "fault")
            ++faultCell;
        for (std::size_t i = 0; i < candidates.size() && written < rows; ++i) {
            if (answer.next() != CsvReader::Status::Record)
                break;
            if (!answer[faultCell].empty())
                continue;
            std::vector<std::string>& cells = candidates[i];
            if (r.chance(faultPercent))
                spoil(cells, gradeCells[i], r);
            for (std::size_t k = 0; k < cells.size(); ++k)
                text += (k ? "," : "") + cells[k];
            text += "\n";
            ++written;
        }
    }
    return text;
}

class CountingSink : public ByteSink {
public:
    bool write(std::string_view bytes) override
    {
        written += bytes.size();
        return true;
    }
    std::size_t written = 0;
};

constexpr std::size_t kRows = 100000;

void wholeTable(benchmark::State& state, const BenchTable& bench)
{
    const std::string input = table(bench, kRows);
    const Calc* calc = findCalc(bench.calc);
    std::string error;
    for (auto _ : state) {
        StringSource source(input);
        CountingSink sink;
        if (runTable(*calc, source, sink, error) != kExitDone)
            state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(sink.written);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kRows));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}

// Reading alone: the share of a row that is CSV.
void readOnly(benchmark::State& state)
{
    const std::string input = table(benchTables().front(), kRows);
    for (auto _ : state) {
        StringSource source(input);
        CsvReader reader(source);
        std::size_t cells = 0;
        while (reader.next() == CsvReader::Status::Record)
            cells += reader.size();
        benchmark::DoNotOptimize(cells);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kRows));
}

// The slab window opened afresh, three fields set, both lists picked and "计算" pressed: the share
// of a row that is the calculation through the field interface.
void slabWindowOnly(benchmark::State& state)
{
    MemoryFields window(ui::slab::kWindow.controls);
    for (auto _ : state) {
        window.open();
        slab::State slab;
        window.setText("h", "120");
        window.setText("a", "20");
        window.setText("m", "10");
        window.setText("C1", "C20");
        slab::pickConcreteGrade(slab, 0);
        window.setText("C2", "I");
        slab::pickSteelGrade(slab, 0);
        slab::designReinforcement(slab, window);
        benchmark::DoNotOptimize(window.text("x"));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

int registerAll()
{
    for (const BenchTable& bench : benchTables())
        benchmark::RegisterBenchmark((std::string("WholeTable/") + bench.calc).c_str(), [&bench](
                                                                                            benchmark::State& state) {
            wholeTable(state, bench);
        })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ReadOnly/slab", readOnly)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("SlabWindowOnly", slabWindowOnly);
    return 0;
}

const int registered = registerAll();

} // namespace zentorra::batch

// `batch_bench --write-table CALC ROWS` writes the benchmark's table to standard output, to time the
// program itself on it, `--write-random-table CALC ROWS [PERCENT]` a random one with a fault put
// into PERCENT of its rows (12 unless given), and `--write-realistic-table CALC ROWS [PERCENT]`
// one of designs that go through, with a fault put into PERCENT of its rows (1 unless given);
// anything else runs the benchmarks.
int main(int argc, char** argv)
{
    const std::string_view kind = argc >= 2 ? argv[1] : "";
    const bool random = (argc == 4 || argc == 5) && kind == "--write-random-table";
    const bool realistic = (argc == 4 || argc == 5) && kind == "--write-realistic-table";
    if (random || realistic || (argc == 4 && kind == "--write-table")) {
        for (const zentorra::batch::BenchTable& bench : zentorra::batch::benchTables()) {
            if (std::string_view(argv[2]) == bench.calc) {
                const std::size_t rows = std::stoul(argv[3]);
                const int faultPercent = argc == 5 ? std::stoi(argv[4]) : realistic ? 1 : 12;
                const std::string text = random      ? zentorra::batch::randomTable(bench, rows, 16, faultPercent)
                                         : realistic ? zentorra::batch::realisticTable(bench, rows, 16, faultPercent)
                                                     : zentorra::batch::table(bench, rows);
                std::fwrite(text.data(), 1, text.size(), stdout);
                return 0;
            }
        }
        std::fprintf(stderr, "batch_bench: no table for %s\n", argv[2]);
        return 2;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
