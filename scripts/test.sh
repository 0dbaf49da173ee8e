#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite: core tests
# directly, gl tests under Xvfb, session tests (each starts its own Xvfb), the sanitizer runs
# and a short fuzzing run. QUORVANE_QUICK=1 skips the sanitizer and fuzzing runs.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$ROOT/scripts/setup.sh"
export BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
CMAKE_EXTRA_ARGS="-DQUORVANE_WERROR=ON ${CMAKE_EXTRA_ARGS:-}" bash "$ROOT/scripts/build.sh"

export ALSOFT_DRIVERS=null NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory LC_ALL=C.UTF-8
export XDG_DATA_HOME="$(mktemp -d)"
XVFB=(xvfb-run -a -s "-screen 0 1440x900x24")
JOBS="$(nproc)"
SESSION_JOBS=$(( JOBS > 4 ? 3 : 1 ))

if [ "${QUORVANE_QUICK:-0}" != 1 ]; then
  "${XVFB[@]}" bash "$ROOT/scripts/sanitizers.sh"
  if [ -x "$ROOT/scripts/fuzz.sh" ]; then bash "$ROOT/scripts/fuzz.sh" 10; fi
fi

cd "$BUILD_DIR"
ctest -L core --output-on-failure -j"$JOBS"
"${XVFB[@]}" ctest -L gl --output-on-failure
ctest -L session --output-on-failure -j"$SESSION_JOBS"
