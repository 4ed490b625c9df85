#!/usr/bin/env bash
# Installs what is missing, builds, starts the simulated reader and then the
# application attached to it. Extra arguments go to the simulated reader
# (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --parallel --target platereader platereader-cli platereader-sila plate-reader-sim

runtime="${XDG_RUNTIME_DIR:-/tmp}"
link="$runtime/platereader-sim-$$"
log="$runtime/platereader-sim-$$.log"
build/sim/plate-reader-sim --link "$link" --log "$log" "$@" >/dev/null &
sim=$!
trap 'kill $sim 2>/dev/null || true; wait $sim 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -e "$link" ] && break; sleep 0.1; done

echo "Simulated reader on $link (wire log: $log)"
PLATEREADER_PORTS="$link" PLATEREADER_NO_SYSTEM_PORTS=1 build/platereader
