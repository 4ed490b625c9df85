// From values to the lab's answer: one ELISA plate reduced with a 4PL (and a
// 5PL) standard curve, clean and with one bad standard; the kinetic
// parameters of a 1,000-cycle series over all 96 wells.
#include <benchmark/benchmark.h>

#include <cmath>

#include "analysis/kinetics.h"
#include "analysis/reduction.h"

namespace {

// The curve falls to 0.02 at x = 0 and reaches 1.61, halfway between 0.02 and 3.2, at x = 20.
double fourPL(double x) { return 3.2 + (0.02 - 3.2) / (1 + std::pow(x / 20, 1.1)); }

// Standards 200 … 1.5625 in duplicate down columns 1-2, 32 samples in
// duplicate, two controls, four blanks; the values scattered by about 1 %.
struct Plate {
    analysis::Layout layout;
    core::ReadOut read;

    // Rows E-H of the last two columns are never passed to put, so they keep their default role
    // and value.
    explicit Plate(bool badStandard) {
        const double standards[8] = {200, 100, 50, 25, 12.5, 6.25, 3.125, 1.5625};
        auto put = [&](int row, int column, analysis::WellRole role, double concentration) {
            const int w = core::wellIndex(row, column);
            layout.wells[static_cast<size_t>(w)] = std::move(role);
            // The scatter comes from the well index and not from a random source, so each run
            // reduces the same numbers while the two wells of a pair still differ. It scales the
            // signal only; the 0.05 offset stays exact.
            const double scatter = 1 + 0.01 * std::sin(7.3 * w);
            read.wells[static_cast<size_t>(w)].value = 0.05 + fourPL(concentration) * scatter;
        };
        for (int row = 0; row < 8; ++row) {
            for (int c = 0; c < 2; ++c)
                put(row, c, {analysis::WellType::Standard, "S" + std::to_string(row + 1), standards[row]},
                    standards[row]);
            for (int pair = 0; pair < 4; ++pair)
                for (int c = 0; c < 2; ++c)
                    put(row, 2 + 2 * pair + c, {analysis::WellType::Sample, "P" + std::to_string(pair * 8 + row), {}},
                        2.0 * std::pow(75.0, (pair * 8 + row) / 31.0));
            // Rows 0 and 1 are the low control, rows 2 and 3 the high one. A blank goes in at
            // concentration 0, where the curve still gives 0.02, so it reads about 0.07 and not
            // 0.05.
            if (row < 4) {
                put(row, 10, {analysis::WellType::Control, row < 2 ? "low" : "high", {}}, row < 2 ? 5 : 40);
                put(row, 11, {analysis::WellType::Blank, "", {}}, 0);
            }
        }
        // Row 3 holds the 25 standard. Only its first well is raised to five times the value of
        // well 36; the duplicate in the second column stays as it was, so the pair disagrees.
        if (badStandard) read.wells[static_cast<size_t>(core::wellIndex(3, 0))].value = *read.wells[36].value * 5;
    }
};

void reducePlate(benchmark::State& state, bool bad, analysis::CurveModel model) {
    // Built before the loop, so the time covers the reduction and not the filling of the plate.
    const Plate plate(bad);
    for (auto _ : state) {
        const analysis::Reduction r = analysis::reduce(plate.read, plate.layout, {model, 20});
        // A missing curve or a failed fit marks the benchmark as failed, with the fit's own reason
        // where there is a curve to ask.
        if (!r.curve || !r.curve->ok) state.SkipWithError(r.curve ? r.curve->failure.c_str() : "no curve");
        // The statement above does not leave the loop body, so the curve is tested again here.
        // Each pass overwrites the counter, which ends up with the rounds of the last fit.
        state.counters["rounds"] = r.curve ? r.curve->iterations : 0;
        benchmark::DoNotOptimize(r);
    }
}

}  // namespace

static void BM_ReducePlate4PL(benchmark::State& state) { reducePlate(state, false, analysis::CurveModel::FourPL); }
BENCHMARK(BM_ReducePlate4PL)->Unit(benchmark::kMillisecond);

static void BM_ReducePlate4PLOneBadStandard(benchmark::State& state) {
    reducePlate(state, true, analysis::CurveModel::FourPL);
}
BENCHMARK(BM_ReducePlate4PLOneBadStandard)->Unit(benchmark::kMillisecond);

// Same clean plate as the 4PL case, so the two times differ by the model alone.
static void BM_ReducePlate5PL(benchmark::State& state) { reducePlate(state, false, analysis::CurveModel::FivePL); }
BENCHMARK(BM_ReducePlate5PL)->Unit(benchmark::kMillisecond);

// 1,000 cycles a minute apart; blanks in column 12, the rest in groups of
// three growing at different rates.
static void BM_SeriesKinetics1000Cycles(benchmark::State& state) {
    analysis::Layout layout;
    for (int w = 0; w < core::kWells; ++w)
        layout.wells[static_cast<size_t>(w)] =
            core::wellColumn(w) == 11 ? analysis::WellRole{analysis::WellType::Blank, "", {}}
                                      : analysis::WellRole{analysis::WellType::Sample, "G" + std::to_string(w / 3), {}};
    series::Series s("bench");
    for (int cycle = 1; cycle <= 1000; ++cycle) {
        core::ReadOut read;
        read.seriesId = "bench";
        read.cycle = cycle;
        read.elapsedSeconds = 60.0 * (cycle - 1);
        for (int w = 0; w < core::kWells; ++w) {
            // Rates run from 0.0002 to 0.0014 per second. Every curve has its midpoint, 0.05 +
            // 0.75 = 0.8, at 20,000 s, between cycles 334 and 335; the last read at 59,940 s lies
            // on the plateau even for the slowest.
            const double rate = 0.0002 * (1 + w % 7);
            read.wells[static_cast<size_t>(w)].value =
                0.05 + (core::wellColumn(w) == 11 ? 0 : 1.5 / (1 + std::exp(-rate * (read.elapsedSeconds - 20000))));
        }
        s.append(read);
    }
    for (auto _ : state) benchmark::DoNotOptimize(analysis::seriesKinetics(s, layout));
}
BENCHMARK(BM_SeriesKinetics1000Cycles)->Unit(benchmark::kMillisecond);
