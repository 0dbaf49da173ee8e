#!/usr/bin/env bash
# Sanitizer runs: an address + undefined-behaviour build runs the core and gl tests and one
# session; a thread-sanitizer build runs the scripted session of loads, seeks and clicks.
# Expects to run inside an X server (xvfb-run) like the gl tests.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
ASAN_DIR="${ASAN_BUILD_DIR:-$ROOT/build-asan}"
TSAN_DIR="${TSAN_BUILD_DIR:-$ROOT/build-tsan}"
export ALSOFT_DRIVERS=null NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory
export QUORVANE_SHARED_DIR="${QUORVANE_SHARED_DIR:-$ROOT/../shared}" QUORVANE_SOURCE_DIR="$ROOT"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$ROOT/tests/lsan.supp:print_suppressions=0"
export TSAN_OPTIONS="suppressions=$ROOT/tests/tsan.supp"
# Mesa's software rasteriser runs on the calling thread: its own threads are no test subject.
export LP_NUM_THREADS=0

echo "== address + undefined-behaviour sanitizers"
cmake -S "$ROOT" -B "$ASAN_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVANE_ASAN=ON -DQUORVANE_BENCH=OFF >/dev/null
cmake --build "$ASAN_DIR" -j"$(nproc)" >/dev/null
(cd "$ASAN_DIR" && ctest -L core --output-on-failure -j"$(nproc)")
# The software GL driver and fontconfig keep allocations to the end of every GL process, behind
# frames the leak checker cannot name: leaks are checked by the memory test, which repeats loads.
(cd "$ASAN_DIR" && ASAN_OPTIONS=detect_leaks=0 ctest -L gl -E app_memory_test --output-on-failure)
(cd "$ASAN_DIR" && ctest -R app_memory_test --output-on-failure)
ASAN_OPTIONS="detect_leaks=0" /usr/bin/python3 "$ROOT/tests/session/test_scripted.py" "$ASAN_DIR/quorvane"

echo "== thread sanitizer"
cmake -S "$ROOT" -B "$TSAN_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVANE_TSAN=ON -DQUORVANE_TESTS=OFF -DQUORVANE_BENCH=OFF >/dev/null
cmake --build "$TSAN_DIR" -j"$(nproc)" --target quorvane >/dev/null
/usr/bin/python3 "$ROOT/tests/session/test_scripted.py" "$TSAN_DIR/quorvane"
