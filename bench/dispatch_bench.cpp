// One dispatcher step of the real controller: a chunk arrives on the port,
// the receive side adds it to the reply buffer and the dispatcher acts on it.
#include <benchmark/benchmark.h>

#include "memory_rig.h"

// A filter reply: the button title and both pop-ups rebuilt.
static void BM_DispatchFilterReply(benchmark::State& state) {
    bench::MemoryRig rig;
    rig.reportFilters();
    const std::string reply = bench::filterReply(3);
    for (auto _ : state) rig.deliver(reply);
}
BENCHMARK(BM_DispatchFilterReply);

// A dual-filter read-out: decoded into the 96 cells, labels and date, "OD" sent.
static void BM_DispatchDualReadout(benchmark::State& state) {
    bench::MemoryRig rig;
    rig.reportFilters();
    rig.selectReference(4);
    const std::string& reply = bench::dualReadout();
    int n = 0;
    for (auto _ : state) {
        // A read-out is acted on only at the end of a run: set one up
        // outside the timing.
        state.PauseTiming();
        rig.startRun(4);
        rig.deliver("YIer00\r");
        rig.deliver("MDer00\r");
        if (++n % 1024 == 0) rig.forget();
        state.ResumeTiming();
        rig.deliver(reply);
    }
    if (rig.outlets().RefFilter->text() != "Reference: 620") state.SkipWithError("the read-out was not decoded");
}
BENCHMARK(BM_DispatchDualReadout);
