#!/usr/bin/env bash
# Measures how old the program's picture is on the screen: for each
# configuration below it starts Orvel Studio with a demo camera whose frames
# carry their capture time (the stand-in's "LatencyStamp"), lets the start-up
# settle, runs latency-meter beside it and prints its figures.
#
#   tools/latency_run.sh [FRAMES]          (default 300 frames each)
#
# Configurations: 640x480 (the demo camera) and 1280x720 (the HD capture
# source), upright and a quarter turn, with the video filter and without
# it ("NoVideoFilter"), with the classic renderer; LATENCY_RENDERERS="0 1"
# adds the accelerated one ("VideoAcceleration" 1; its window stays blank
# on a virtual display, so the meter finds no stamp there);
# LATENCY_ROTATIONS="1" measures the turned picture only;
# LATENCY_PROGRAMS="OrvelStudio-before.exe OrvelStudio.exe" measures each
# configuration with another build of the program too (copied into the
# build's bin folder beside the DLLs), for a before and after in one run.
#
# Runs in a copy of the Windows build's prefix (LATENCY_PREFIX, default
# /tmp/orvel-latency-prefix) on a virtual display of its own.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib/common.sh"
cd "$ORVEL_ROOT"

frames=${1:-300}
renderers=${LATENCY_RENDERERS:-0}
rotations=${LATENCY_ROTATIONS:-0 1}
programs=${LATENCY_PROGRAMS:-OrvelStudio.exe}
orvel_install_dependencies
orvel_build windows
build="$ORVEL_ROOT/build/windows"

unset DISPLAY
trap orvel_cleanup EXIT
orvel_wine_env "$build"
orvel_prepare_prefix
prefix=${LATENCY_PREFIX:-/tmp/orvel-latency-prefix}
rm -rf "$prefix"
cp -a "$WINEPREFIX" "$prefix"
export WINEPREFIX="$prefix"
orvel_start_display
orvel_start_wine "$build"

program_key='HKCU\Software\Orvel\Orvel Studio'
stand_ins='HKCU\Software\Orvel\Device Stand-ins\Instances'
desktop="wine explorer /desktop=OrvelStudio,1280x1024"

reg_dword() { wine reg add "$1" /v "$2" /t REG_DWORD /d "$3" /f >/dev/null 2>&1 </dev/null; }

# The two cameras, both stamping their frames.
wine reg delete "$stand_ins" /f >/dev/null 2>&1 </dev/null || true
reg_dword "$stand_ins\\Orvel Nomad" LatencyStamp 1
wine reg add "$stand_ins\\HD Capture Source" /v Kind /t REG_SZ /d hd /f >/dev/null 2>&1 </dev/null
reg_dword "$stand_ins\\HD Capture Source" LatencyStamp 1
orvel_register_servers "$build"

# The settings' "Version": this build's file version, packed.
version=0
for part in MAJOR MINOR BUILD REVISION; do
  version=$(( (version << 8) | $(sed -n "s/^set(ORVEL_FILE_VERSION_$part \([0-9]*\))/\1/p" CMakeLists.txt) ))
done

measure() {
  local input=$1 rotation=$2 nofilter=$3 accelerated=$4 program=$5
  wine reg delete "$program_key" /f >/dev/null 2>&1 </dev/null || true
  reg_dword "$program_key" Version "$version"
  wine reg add "$program_key\\Settings" /v InputFilter /t REG_SZ /d "$input" /f >/dev/null 2>&1 </dev/null
  reg_dword "$program_key\\Settings" NoVideoFilter "$nofilter"
  reg_dword "$program_key\\Frames\\Pos_-01" VideoAcceleration "$accelerated"
  reg_dword "$program_key\\Videos\\Pos_-01" Rotation "$rotation"
  $desktop "$build/bin/$program" >/dev/null 2>&1 </dev/null &
  # The last run's image settings (the turn among them) come back five
  # seconds after the start.
  sleep 12
  # With the filter the turn is known; without it the picture is not
  # turned and the meter finds where the stamp is.
  local turn=()
  [ "$nofilter" = 0 ] && turn=(--rotation="$rotation")
  local result
  result=$($desktop "$build/bin/latency-meter.exe" --frames="$frames" --timeout=40 "${turn[@]}" 2>&1 </dev/null |
    tr -d '\r') || true
  printf '%s: %s, rotation %s, %s, %s\n%s\n\n' "$program" "$input" "$rotation" \
    "$([ "$nofilter" = 1 ] && echo "no filter" || echo "filter")" \
    "$([ "$accelerated" = 1 ] && echo "accelerated renderer" || echo "classic renderer")" "$result"
  $desktop "$build/bin/close-program.exe" >/dev/null 2>&1 </dev/null || true
  sleep 1
}

for accelerated in $renderers; do
  for input in "Orvel Nomad" "HD Capture Source"; do
    for rotation in $rotations; do
      for nofilter in 0 1; do
        for program in $programs; do
          measure "$input" "$rotation" "$nofilter" "$accelerated" "$program"
        done
      done
    done
  done
done
