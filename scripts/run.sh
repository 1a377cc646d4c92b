#!/usr/bin/env bash
# Builds Orvel Studio and runs it under Wine, with the demo camera when no
# real camera is attached. Without a display it runs on a virtual one,
# saves a screenshot as build/screenshot.png and closes the program again.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
cd "$ORVEL_ROOT"

orvel_install_dependencies
orvel_build windows

build="$ORVEL_ROOT/build/windows"
headless=0
[ -z "${DISPLAY:-}" ] && headless=1

trap orvel_cleanup EXIT
orvel_wine_env "$build"
orvel_prepare_prefix
orvel_start_display
orvel_start_wine "$build"
orvel_register_servers "$build"

if [ "$headless" -eq 0 ]; then
  orvel_log "starting Orvel Studio on $DISPLAY"
  wine "$build/bin/OrvelStudio.exe"
  exit 0
fi

shot="$ORVEL_ROOT/build/screenshot.png"
# Wine on a virtual display leaves the accelerated renderers' video window
# (an OpenGL child window) blank, so this prefix's last-run window settings
# say "video acceleration off": the classic renderer draws with GDI and the
# picture shows from the first frame.
orvel_store_acceleration_off
orvel_log "starting Orvel Studio on the virtual display $DISPLAY"
# The Wine desktop draws frames and title bars as Windows does.
wine explorer /desktop=OrvelStudio,1280x1024 "$build/bin/OrvelStudio.exe" >/dev/null 2>&1 </dev/null &
for _ in $(seq 120); do
  xdotool search --name '^Orvel Studio$' >/dev/null 2>&1 && break
  sleep 0.5
done
if ! xdotool search --name '^Orvel Studio$' >/dev/null 2>&1; then
  orvel_log "the Orvel Studio window did not appear"
  exit 1
fi
sleep 3
# Give the picture a moment to arrive before the screenshot.
sleep "${ORVEL_SCREENSHOT_DELAY:-5}"
import -window root "$shot"
orvel_log "screenshot saved: $shot"
# The program runs on the Wine desktop named above; the closer must too.
wine explorer /desktop=OrvelStudio,1280x1024 "$build/bin/close-program.exe" >/dev/null 2>&1 </dev/null || true
