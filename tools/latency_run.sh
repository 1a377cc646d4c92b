#!/usr/bin/env bash
# Measures how old the program's picture is on the screen: for each
# configuration below it starts Orvel Studio with a demo camera whose frames
# carry their capture time (the stand-in's "LatencyStamp"), lets the start-up
# settle, runs latency-meter beside it and prints its figures.
#
#   tools/latency_run.sh [FRAMES]          (default 300 frames each)
#
# Configurations: 640x480 at 30 frames/s (the demo camera), upright and a
# quarter turn, and 1280x720 at 60 frames/s (the HD capture source, which
# the program never turns), with the video filter and without it
# ("NoVideoFilter"), with the classic renderer; LATENCY_RENDERERS="0 1"
# adds the accelerated one ("VideoAcceleration" 1; its window stays blank
# on a virtual display, so the meter finds no stamp there);
# LATENCY_ROTATIONS="1" measures the turned picture only;
# LATENCY_CAMERAS="hd" the HD source only ("demo hd" both);
# LATENCY_NOFILTER="0" only with the filter ("0 1" with and without);
# LATENCY_PROGRAMS="OrvelStudio-before.exe OrvelStudio.exe" measures each
# configuration with another build of the program too (copied into the
# build's bin folder beside the DLLs), for a before and after in one run.
#
# Then the renderers that draw only in split screen, with a Vantor
# magnifier stand-in running and the camera on the left half of the screen:
# LATENCY_SPLITS="renderless windowless" (default "renderless"; "" none).
# Renderless is the program's presenter (Windows 7 as Wine reports it),
# windowless the VMR-9 of Windows XP (the program's "Version" in Wine's
# AppDefaults). Both draw outside the program's window, into the camera
# area; LATENCY_SPLIT_AREA=L,T,R,B is the screen rectangle the picture fills
# there (default 0,0,316,1024: the presenter that fills only half the camera
# area's width; 0,0,632,1024 is the whole camera area of a 1280x1024 screen
# with the magnifier's gap of 8).
#
# LATENCY_SHOTS=DIR keeps a screenshot of each configuration there, taken
# just before the meter starts.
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
cameras=${LATENCY_CAMERAS:-demo hd}
filters=${LATENCY_NOFILTER:-0 1}
splits=${LATENCY_SPLITS-renderless}
split_area=${LATENCY_SPLIT_AREA:-0,0,316,1024}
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
  if [ -n "${LATENCY_SHOTS:-}" ]; then
    mkdir -p "$LATENCY_SHOTS"
    import -window root "$LATENCY_SHOTS/$(echo "$program-$input-r$rotation-f$nofilter-a$accelerated" | tr ' ' _).png" || true
  fi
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
  for camera in $cameras; do
    input="Orvel Nomad"
    [ "$camera" = hd ] && input="HD Capture Source"
    for rotation in $rotations; do
      # The program turns the picture only for a camera it has full control
      # of; the HD source's picture stays upright whatever the settings say.
      if [ "$camera" = hd ] && [ "$rotation" != 0 ]; then
        printf '%s, rotation %s: not measured (the program does not turn this camera'"'"'s picture)\n\n' \
          "$input" "$rotation"
        continue
      fi
      for nofilter in $filters; do
        for program in $programs; do
          measure "$input" "$rotation" "$nofilter" "$accelerated" "$program"
        done
      done
    done
  done
done

# Split screen: the commands of the position menu, sent to the frame.
split_left=40233
split_none=40236
app_defaults='HKCU\Software\Wine\AppDefaults'

measure_split() {
  local input=$1 nofilter=$2 kind=$3 program=$4 windows=win7
  [ "$kind" = windowless ] && windows=winxp
  wine reg delete "$program_key" /f >/dev/null 2>&1 </dev/null || true
  reg_dword "$program_key" Version "$version"
  wine reg add "$program_key\\Settings" /v InputFilter /t REG_SZ /d "$input" /f >/dev/null 2>&1 </dev/null
  reg_dword "$program_key\\Settings" NoVideoFilter "$nofilter"
  wine reg add "$app_defaults\\$program" /v Version /t REG_SZ /d "$windows" /f >/dev/null 2>&1 </dev/null
  $desktop "$build/bin/$program" >/dev/null 2>&1 </dev/null &
  sleep 10
  $desktop "$build/bin/send-command.exe" "$split_left" >/dev/null 2>&1 </dev/null || true
  sleep 4
  if [ -n "${LATENCY_SHOTS:-}" ]; then
    import -window root "$LATENCY_SHOTS/$(echo "$program-$input-split-$kind-f$nofilter" | tr ' ' _).png" || true
  fi
  local result
  result=$($desktop "$build/bin/latency-meter.exe" --frames="$frames" --timeout=40 --area="$split_area" 2>&1 </dev/null |
    tr -d '\r') || true
  printf '%s: %s, split screen left, %s, %s\n%s\n\n' "$program" "$input" \
    "$([ "$nofilter" = 1 ] && echo "no filter" || echo "filter")" "$kind" "$result"
  $desktop "$build/bin/send-command.exe" "$split_none" >/dev/null 2>&1 </dev/null || true
  $desktop "$build/bin/close-program.exe" >/dev/null 2>&1 </dev/null || true
  wine reg delete "$app_defaults\\$program" /f >/dev/null 2>&1 </dev/null || true
  sleep 1
}

if [ -n "$splits" ]; then
  # The magnifier stays until the end (orvel_cleanup ends the prefix's
  # processes), so the classic measurements above ran without it.
  wine reg delete 'HKCU\Software\Orvel\Magnifier Stand-in\Records' /f >/dev/null 2>&1 </dev/null || true
  $desktop "$build/bin/vantor-stand-in.exe" --class VANTORCTRLWINDOW >/dev/null 2>&1 </dev/null &
  sleep 3
  for kind in $splits; do
    for camera in $cameras; do
      input="Orvel Nomad"
      [ "$camera" = hd ] && input="HD Capture Source"
      for nofilter in $filters; do
        for program in $programs; do
          measure_split "$input" "$nofilter" "$kind" "$program"
        done
      done
    done
  done
fi
