#!/usr/bin/env bash
# Installs what is missing, builds and runs the whole test suite: once as
# built, the fuzz target for a bounded time, then the whole suite again under
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

export QT_QPA_PLATFORM=offscreen
jobs="$(nproc)"

scripts/build.sh build
(cd build && ctest --output-on-failure -j "$jobs")

scripts/fuzz.sh "${FUZZ_SECONDS:-60}"

scripts/build.sh build-sanitize -DPLATEREADER_SANITIZE=ON
(cd build-sanitize && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j "$jobs")
