#!/usr/bin/env bash
# Installs what is missing, builds the viewer and starts it.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$ROOT/scripts/setup.sh"
BUILD_TARGETS=quorvane bash "$ROOT/scripts/build.sh"
exec "${BUILD_DIR:-$ROOT/build}/quorvane" "$@"
