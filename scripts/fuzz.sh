#!/usr/bin/env bash
# Builds the fuzz target with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) and runs it for a bounded time over the seed
# corpus of real replies. Usage: scripts/fuzz.sh [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
out=build-fuzz
mkdir -p "$out/corpus"

# The controller with every plain C++ layer below it (no Qt), and the memory doubles.
sources=$(ls src/core/*.cpp src/app/*.cpp src/link/*.cpp src/protocol/*.cpp src/actions/*.cpp src/storage/*.cpp src/exports/*.cpp \
             src/results/*.cpp src/series/*.cpp src/analysis/*.cpp tests/doubles/*.cpp 2>/dev/null)
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -Isrc -Itests tests/fuzz/receive_fuzz.cpp $sources $(pkg-config --cflags --libs xlsxwriter gsl) -o "$out/receive_fuzz"

# New inputs go to the scratch corpus; the seeds in the repository stay as they are.
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ASAN_OPTIONS=detect_leaks=1 \
  "$out/receive_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  "$out/corpus" tests/fuzz/corpus 2>&1 | tail -n 15
