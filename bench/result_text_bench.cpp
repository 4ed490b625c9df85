// Building the result text from the shown read, as saving and copying do.
#include <benchmark/benchmark.h>

#include "memory_rig.h"
#include "results/result_text.h"

static void BM_BuildResultText(benchmark::State& state) {
    bench::MemoryRig rig;
    rig.reportFilters();
    rig.selectReference(4);
    rig.deliver(bench::dualReadout());
    const char separator = state.range(0) ? results::kClipboardSeparator : results::kFileSeparator;
    for (auto _ : state)
        benchmark::DoNotOptimize(results::buildResultText(rig.controller().shownReadOut(), separator));
}
BENCHMARK(BM_BuildResultText)->ArgName("clipboard")->Arg(0)->Arg(1);
