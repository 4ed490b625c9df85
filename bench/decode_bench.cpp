// Decoding the two read-outs into the 96 cell texts.
#include <benchmark/benchmark.h>

#include "memory_rig.h"
#include "protocol/decoding.h"

static void BM_DecodeSingleReadout(benchmark::State& state) {
    // The reply is fetched outside the loop, so building it is not timed. DoNotOptimize keeps the
    // compiler from dropping the unused result.
    const std::string& reply = bench::singleReadout();
    for (auto _ : state) benchmark::DoNotOptimize(protocol::decodeSingleReadout(reply));
}
BENCHMARK(BM_DecodeSingleReadout);

static void BM_DecodeDualReadout(benchmark::State& state) {
    // Fetched before the loop here too.
    const std::string& reply = bench::dualReadout();
    for (auto _ : state) benchmark::DoNotOptimize(protocol::decodeDualReadout(reply));
}
BENCHMARK(BM_DecodeDualReadout);
