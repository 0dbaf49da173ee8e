#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan + UBSan, build dir build-fuzz) and runs each for
# the given seconds (default 20), seeded from the real pieces and the fixtures. Fails on the
# first target that finds a crash, a leak, a timeout or a failed check.
# usage: scripts/fuzz.sh [seconds-per-target] [target...]
# FUZZ_BUILD_DIR overrides the build dir; FUZZ_FORK=N runs N fuzzing processes per target.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
SECONDS_PER_TARGET="${1:-20}"
shift || true
TARGETS=("$@")
if [ ${#TARGETS[@]} -eq 0 ]; then
  TARGETS=(fuzz_piece_description fuzz_note_table fuzz_pattern_file fuzz_whole_load)
fi
BUILD="${FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"
SHARED="${QUORVANE_SHARED_DIR:-$ROOT/../shared}"

CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUORVANE_FUZZ=ON -DQUORVANE_TESTS=OFF -DQUORVANE_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j"${FUZZ_BUILD_JOBS:-3}" --target "${TARGETS[@]}"

SEEDS="$BUILD/fuzz-seeds"
rm -rf "$SEEDS"
/usr/bin/python3 "$ROOT/tests/fuzz/make_seeds.py" "$SHARED" "$ROOT/tests/fixtures" "$SEEDS"

# A 16 MB quarantine still catches a use after free within one input and keeps the
# allocator from touching fresh pages on every input (about twice the executions per second).
export ASAN_OPTIONS="${ASAN_OPTIONS:-quarantine_size_mb=16}"

status=0
for target in "${TARGETS[@]}"; do
  corpus="$BUILD/fuzz-corpus/$target"
  artifacts="$BUILD/fuzz-artifacts/$target"
  mkdir -p "$corpus" "$artifacts"
  fork=()
  if [ -n "${FUZZ_FORK:-}" ]; then fork=(-fork="$FUZZ_FORK" -ignore_crashes=0); fi
  echo "== $target: $SECONDS_PER_TARGET s"
  # stdout and stderr of the code under test are closed (console lines, toolkit warnings);
  # libFuzzer and the sanitizers report on a copy of stderr.
  if ! "$BUILD/tests/fuzz/$target" "$corpus" "$SEEDS/$target" \
      -dict="$ROOT/tests/fuzz/quorvane.dict" -max_len=65536 -timeout=10 -rss_limit_mb=4096 \
      -max_total_time="$SECONDS_PER_TARGET" -close_fd_mask=3 -print_final_stats=1 \
      -artifact_prefix="$artifacts/" "${fork[@]}" 2>"$BUILD/fuzz-$target.log"; then
    echo "FAILED: $target (see $BUILD/fuzz-$target.log and $artifacts)"
    tail -n 60 "$BUILD/fuzz-$target.log"
    status=1
    continue
  fi
  grep -E "^stat::number_of_executed_units|^Done" "$BUILD/fuzz-$target.log" || true
done
exit $status
