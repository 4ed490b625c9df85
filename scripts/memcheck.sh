#!/usr/bin/env bash
# Runs the fault tour (or the end-to-end tests whose names match $1) with the
# program under valgrind's memcheck, then sums up the reports: leaks by kind
# and the error count, which counts memory errors and definite leaks not
# suppressed by tests/valgrind/qt.supp. Fails when that count is not zero.
#
#   scripts/memcheck.sh                 # the whole fault tour, a few minutes
#   scripts/memcheck.sh 'FaultTourFiles' # a subset (a ctest regular expression)
#
# MEMCHECK_BUILD names another build folder (default build).
#
# Not part of scripts/test.sh: under memcheck everything runs 20 to 50 times
# slower, so every wait of the tests is stretched (PLATEREADER_E2E_SLOWDOWN).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"
filter="${1:-FaultTour}"

build="${MEMCHECK_BUILD:-build}"

scripts/install-deps.sh
scripts/build.sh "$build"

reports="$(cd "$build" && pwd)/memcheck"
rm -rf "$reports"
mkdir -p "$reports"

export QT_QPA_PLATFORM=offscreen
# PCRE2's just-in-time compiler (behind QRegularExpression) runs code that
# memcheck cannot follow and reports as uninitialised reads; without it the
# same expressions run interpreted.
export QT_ENABLE_REGEXP_JIT=0
export PLATEREADER_E2E_SLOWDOWN=20
export PLATEREADER_E2E_PREFIX="valgrind --tool=memcheck --leak-check=full --errors-for-leak-kinds=definite \
--num-callers=40 --suppressions=$root/tests/valgrind/qt.supp --log-file=$reports/memcheck.%p.log"

jobs=$(( $(nproc) / 2 > 0 ? $(nproc) / 2 : 1 ))
status=0
(cd "$build" && ctest -R "$filter" -j "$jobs" --output-on-failure --timeout 900) || status=$?

# One report per run of the program.
awk '
  /== Command: / && /platereader/ { program[FILENAME] = 1 }
  /definitely lost:/ { gsub(",", "", $4); definite += $4; seen[FILENAME] = 1 }
  /indirectly lost:/ { gsub(",", "", $4); indirect += $4 }
  /possibly lost:/   { gsub(",", "", $4); possible += $4 }
  /ERROR SUMMARY:/   { errors += $4; summary[FILENAME] = 1 }
  END {
    for (f in program) { runs++; if (!(f in summary)) unfinished++ }
    printf "memcheck: %d runs of the program, %d without a report (killed)\n", runs, unfinished
    printf "memcheck: definitely lost %d bytes, indirectly lost %d bytes, possibly lost %d bytes\n", definite, indirect, possible
    printf "memcheck: %d errors (memory errors and definite leaks, suppressions applied)\n", errors
    exit (errors > 0 || runs == 0) ? 1 : 0
  }' "$reports"/memcheck.*.log || status=1

echo "memcheck: reports in $reports"
exit "$status"
