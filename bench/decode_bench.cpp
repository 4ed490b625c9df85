#include <benchmark/benchmark.h>

#include <cstdio>

#include "protocol/decoding.h"
#include "support/readout_builder.h"

namespace {
testing_support::PlateFields plate() {
    testing_support::PlateFields f;
    for (int c = 0; c < 12; ++c)
        for (int r = 0; r < 8; ++r) {
            char m[8], s[8];
            std::snprintf(m, sizeof m, "%04d", (c * 811 + r * 97) % 10000);
            std::snprintf(s, sizeof s, (r % 3) ? "%04d" : "-0%03d", (c * 37 + r * 11) % 1000);
            f.single[c][r] = s;
            f.measured[c][r] = m;
            f.reference[c][r] = (c + r) % 4 ? "0123" : "-0456";
        }
    return f;
}
}  // namespace

static void BM_DecodeSingleReadout(benchmark::State& state) {
    const std::string reply = testing_support::singleReadout(plate());
    for (auto _ : state) benchmark::DoNotOptimize(protocol::parseSingleReadout(reply));
}
BENCHMARK(BM_DecodeSingleReadout);

static void BM_DecodeDualReadout(benchmark::State& state) {
    const std::string reply = testing_support::dualReadout(plate());
    for (auto _ : state) benchmark::DoNotOptimize(protocol::parseDualReadout(reply));
}
BENCHMARK(BM_DecodeDualReadout);
