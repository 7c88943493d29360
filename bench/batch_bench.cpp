// Rows per second of the batch command on tables held in memory: the whole way (read, compute,
// write) per calculation, and the CSV reading and the fresh window alone, to see where the time
// of a row goes.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "ban_controls.h"
#include "cli/batch.h"
#include "core/ban.h"
#include "core/fields.h"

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
    MemoryFields window(ui::ban::kWindow.controls);
    for (auto _ : state) {
        window.open();
        ban::State slab;
        window.setText("h", "120");
        window.setText("a", "20");
        window.setText("m", "10");
        window.setText("C1", "C20");
        ban::pickConcreteGrade(slab, 0);
        window.setText("C2", "I");
        ban::pickSteelGrade(slab, 0);
        ban::designReinforcement(slab, window);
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
// program itself on it; anything else runs the benchmarks.
int main(int argc, char** argv)
{
    if (argc == 4 && std::string_view(argv[1]) == "--write-table") {
        for (const zentorra::batch::BenchTable& bench : zentorra::batch::benchTables()) {
            if (std::string_view(argv[2]) == bench.calc) {
                const std::string text = zentorra::batch::table(bench, std::stoul(argv[3]));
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
