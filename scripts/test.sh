#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite:
# core tests directly, gl and session tests under Xvfb with the null audio device.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$ROOT/scripts/setup.sh"
export BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
CMAKE_EXTRA_ARGS="-DQUORVANE_WERROR=ON ${CMAKE_EXTRA_ARGS:-}" bash "$ROOT/scripts/build.sh"

export ALSOFT_DRIVERS=null NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory LC_ALL=C.UTF-8
export XDG_DATA_HOME="$(mktemp -d)"
cd "$BUILD_DIR"
ctest -L core --output-on-failure -j"$(nproc)"
xvfb-run -a -s "-screen 0 1440x900x24" ctest -L gl --output-on-failure
xvfb-run -a -s "-screen 0 1440x900x24" ctest -L session --output-on-failure
