#!/usr/bin/env bash
# Builds both presets and runs every test: the portable code natively (with
# sanitizers), then the Windows build under Wine on a virtual display.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
cd "$ORVEL_ROOT"

orvel_install_dependencies

orvel_log "native build and tests"
orvel_build native
ctest --preset native -j "$(nproc)"

orvel_log "Windows build"
orvel_build windows

trap orvel_cleanup EXIT
orvel_wine_env "$ORVEL_ROOT/build/windows"
orvel_prepare_prefix
orvel_start_display
orvel_start_wine "$ORVEL_ROOT/build/windows"

if ! orvel_check_direct3d "$ORVEL_ROOT/build/windows/bin/direct3d-probe.exe"; then
  exit 1
fi

orvel_log "Windows tests under Wine"
status=0
ctest --preset windows -j "$(nproc)" || status=$?

orvel_cleanup
trap - EXIT
if ! orvel_check_nothing_left_running; then
  status=1
fi
exit "$status"
