#!/usr/bin/env bash
# Builds the benchmarks in Release (into ../build-bench beside the repository, or
# BENCH_BUILD_DIR), runs every one of them (the display-free ones directly, the ones that
# drive the application object under xvfb-run) and prints all their figures together, the
# literal algorithms beside the fast ones where a benchmark times both.
# QUICK=1 makes the long GL runs shorter. Each program's whole output stays in
# <build>/bench-results/.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${BENCH_BUILD_DIR:-$ROOT/../build-bench}"
RESULTS="$BUILD/bench-results"
export ALSOFT_DRIVERS=null

core=()
gl=()
for src in "$ROOT"/bench/*_bench.cpp; do core+=("$(basename "$src" .cpp)"); done
for src in "$ROOT"/bench/*_glbench.cpp; do gl+=("$(basename "$src" .cpp)"); done

echo "== building ${#core[@]} core and ${#gl[@]} GL benchmarks (Release) in $BUILD"
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DQUORVANE_TESTS=OFF -DQUORVANE_BENCH=ON >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target quorvane "${core[@]}" "${gl[@]}" >/dev/null
mkdir -p "$RESULTS"

run() {  # name, command...: prints the program's figures and keeps them
    local name="$1"
    shift
    echo "== $name"
    if ! "$@" >"$RESULTS/$name.txt" 2>"$RESULTS/$name.log"; then
        echo "FAILED: $name (see $RESULTS/$name.log)"
        return 0
    fi
    # Google Benchmark tables: keep the result rows, drop the rule lines.
    grep -v -e '^-\+$' "$RESULTS/$name.txt" || true
}

for name in "${core[@]}"; do
    run "$name" "$BUILD/bench/$name"
done
for name in "${gl[@]}"; do
    run "$name" xvfb-run -a -s "-screen 0 1440x900x24" "$BUILD/bench/$name"
done

# The program itself: from its start to the piece dialog on screen (its own Xvfb); dense pieces
# opened through the dialog.
run startup_to_dialog /usr/bin/python3 "$ROOT/bench/startup_to_dialog.py" "$BUILD/quorvane" 5
run dense_load_viewer /usr/bin/python3 "$ROOT/bench/dense_load_viewer.py" "$BUILD/quorvane"

echo "== machine"
echo "nproc: $(nproc)"
grep -m1 'model name' /proc/cpuinfo | sed 's/.*: /cpu: /' || true
xvfb-run -a -s "-screen 0 1440x900x24" glxinfo -B 2>/dev/null | grep -m1 'OpenGL renderer' || true
echo "command: bench/run_all.sh${QUICK:+ (QUICK=$QUICK)}"
