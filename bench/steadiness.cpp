// Steadiness: resident memory before and after many dispatcher cycles on the
// real controller (memory port, memory controls, the pause injected as zero).
// One cycle is what a filter check and a measurement bring: six filter
// replies, a run set up and confirmed, then "YIer00", "MNer00" or "MDer00"
// and the read-out, single- and dual-filter in turn. Prints one JSON object.
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "memory_rig.h"

namespace {

long statusKiB(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const size_t n = std::strlen(field);
    while (std::getline(in, line))
        if (line.compare(0, n, field) == 0 && line.size() > n && line[n] == ':') return std::atol(line.c_str() + n + 1);
    return -1;
}

// Blocks of 128 KiB and more are mapped on their own: in use, but not in
// uordblks (a record that grows does so in one such block).
long heapInUse() { return static_cast<long>(mallinfo2().uordblks + mallinfo2().hblkhd); }
// What the heap holds from the system, in use or free.
long heapHeld() { return static_cast<long>(mallinfo2().arena + mallinfo2().hblkhd); }

void cycle(bench::MemoryRig& rig, bool dual) {
    rig.reportFilters();
    rig.startRun(dual ? 4 : 0);
    rig.deliver("YIer00\r");
    rig.deliver(dual ? "MDer00\r" : "MNer00\r");
    rig.deliver(dual ? bench::dualReadout() : bench::singleReadout());
    rig.forget();
}

}  // namespace

int main(int argc, char** argv) {
    long cycles = 10000;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--cycles") == 0 && i + 1 < argc) {
            cycles = std::atol(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: %s [--cycles N]\n", argv[0]);
            return 2;
        }
    }

    bench::MemoryRig rig;
    const long rssSetUp = statusKiB("VmRSS");
    // One cycle first: what the first read-out allocates once is no growth.
    cycle(rig, false);
    cycle(rig, true);
    std::vector<long> samples;
    samples.reserve(static_cast<size_t>(cycles / 1000 + 1));
    const long heapBefore = heapInUse();
    const long heldBefore = heapHeld();
    const long rssBefore = statusKiB("VmRSS");
    for (long i = 0; i < cycles; ++i) {
        cycle(rig, i % 2 == 1);
        if ((i + 1) % 1000 == 0) samples.push_back(statusKiB("VmRSS"));
    }
    const long rssAfter = statusKiB("VmRSS");
    const long heapAfter = heapInUse();
    const long heldAfter = heapHeld();

    // The run must really have gone through the dialogue.
    const std::string& cell = rig.outlets().wells[0][0]->text();
    const bool decoded = cell.size() == 6 && rig.outlets().MeasFilter->text() == "Filter: 405";

    std::printf("{\"cycles\": %ld, \"rss_set_up_kib\": %ld, \"rss_before_kib\": %ld, \"rss_after_kib\": %ld, "
                "\"rss_growth_kib\": %ld, \"heap_before_bytes\": %ld, \"heap_after_bytes\": %ld, "
                "\"heap_growth_bytes\": %ld, \"heap_held_growth_bytes\": %ld, \"vm_hwm_kib\": %ld, \"decoded\": %s, \"rss_every_1000_kib\": [",
                cycles, rssSetUp, rssBefore, rssAfter, rssAfter - rssBefore, heapBefore, heapAfter,
                heapAfter - heapBefore, heldAfter - heldBefore, statusKiB("VmHWM"), decoded ? "true" : "false");
    for (size_t i = 0; i < samples.size(); ++i) std::printf("%s%ld", i ? ", " : "", samples[i]);
    std::printf("]}\n");
    return decoded ? 0 : 1;
}
