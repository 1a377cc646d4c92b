#!/usr/bin/env bash
# The setup program as an administrator and a user meet it, in a Wine prefix
# made for this test alone (nothing of the build's prefix, where the tests
# register the build tree's servers, can make it pass) and on a display of
# its own:
#   - a folder that cannot be written and a second setup at once are refused
#     with nothing installed; a library that cannot be registered undoes the
#     installation;
#   - a silent installation with the demo camera puts the files into Program
#     Files, registers the filter and the demo devices from there, makes the
#     Start-menu shortcut and the "Apps and features" entry;
#   - the shortcut starts the installed viewer, which shows the live picture;
#   - with the viewer running, neither a newer setup nor the uninstaller
#     touches the installation;
#   - a newer setup replaces the files in place, keeps a stored setting and
#     leaves one entry; the same setup again repairs a file deleted by hand;
#   - a silent uninstall, with the demo library deleted by hand, leaves no
#     file, shortcut, registration or entry, and keeps the user's settings.
#
# installer_test.sh SETUP VERSION MAKENSIS NSI STAGE_DIR ICON CLOSE_PROGRAM WORK_DIR
set -u
setup=$1 version=$2 makensis=$3 nsi=$4 stage=$5 icon=$6 close_program=$7 work=$8
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/common.sh"

failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}
check() { # check DESCRIPTION COMMAND...
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; else fail "$what"; fi
}

# A run that was stopped may have left its locked folder.
chattr -i "$work/locked" 2>/dev/null
rm -rf "$work"
mkdir -p "$work"
export WINEARCH=win32 WINEPREFIX="$work/prefix" WINEDEBUG=fixme-all
# No desktop menu entries of the prefix's shortcuts in the user's home.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY
trap 'chattr -i "$work/locked" 2>/dev/null; orvel_cleanup' EXIT
orvel_prepare_prefix
orvel_start_display || exit 1
(wineserver -p; wine cmd /c exit) >/dev/null 2>&1 </dev/null

program_files='C:\Program Files\Orvel Studio'
installed=$(winepath -u "$program_files" 2>/dev/null)
shortcut='C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Orvel Studio.lnk'
shortcut_file=$(winepath -u "$shortcut" 2>/dev/null)
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\OrvelStudio'
settings_key='HKCU\Software\Orvel\Orvel Studio'
filter_clsid='{2C246204-78C1-47DD-8899-A5BBADC7BAE8}'
demo_camera_clsid='{5F659AFB-62CD-48E8-B141-F79D905AD04A}'
video_input_category='{860BB310-5D01-11d0-BD3B-00A0C911CE86}'

# The default value or the named value of a key, or nothing.
reg_value() { # reg_value KEY [NAME]
  local query
  if [ $# -eq 1 ]; then query=(/ve); else query=(/v "$2"); fi
  wine reg query "$1" "${query[@]}" 2>/dev/null </dev/null | tr -d '\r' |
    sed -n 's/^    [^ ].*    REG_[A-Z_]*    //p' | head -n 1
}
key_exists() { wine reg query "$1" >/dev/null 2>&1 </dev/null; }
no_key() { ! key_exists "$1"; }
not() { ! "$@"; }
run_setup() { wine "$@" >/dev/null 2>&1 </dev/null; }
# Runs a command line as Windows gets it. The setup's /D= and the
# uninstaller's _?= take the rest of the line unquoted, spaces and all,
# which Wine's own argument quoting would not leave alone.
run_command_line() { # run_command_line LINE
  printf '@%s\r\nexit /b %%ERRORLEVEL%%\r\n' "$1" >"$work/command.bat"
  wine cmd /c "$(winepath -w "$work/command.bat")" >/dev/null 2>&1 </dev/null
}
same_text() { [ "$1" = "$2" ]; }
# The windows of our display named exactly so.
window_shown() { xdotool search --name "^$1\$" >/dev/null 2>&1; }
wait_for() { # wait_for SECONDS COMMAND...
  local seconds=$1 i
  shift
  for i in $(seq $((seconds * 2))); do
    "$@" && return 0
    sleep 0.5
  done
  return 1
}
entries_named_orvel_studio() {
  wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2>/dev/null </dev/null |
    tr -d '\r' | grep -c '^    DisplayName    REG_SZ    Orvel Studio$'
}
one_entry() { [ "$(entries_named_orvel_studio)" = 1 ]; }
nothing_installed() { [ ! -e "$installed" ] && no_key "$uninstall_key" && [ ! -e "$shortcut_file" ]; }
# Wine processes of this prefix whose command line names the program.
viewer_processes() {
  local pid
  for pid in $(pgrep -f 'OrvelStudio\.exe'); do
    { tr '\0' '\n' < "/proc/$pid/environ"; } 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" || continue
    { tr '\0' ' ' < "/proc/$pid/cmdline"; } 2>/dev/null
    echo
  done
}
viewer_gone() { [ -z "$(viewer_processes)" ]; }

#--------------------------------------------------------------------------
echo "== refused: folders that cannot be written"
# A folder on a drive that does not exist, and one inside a folder that
# nobody may change (not even root, who may write anywhere else).
locked="$work/locked"
mkdir -p "$locked"
if chattr +i "$locked" 2>/dev/null; then
  folders=("R:\\Orvel Studio" "$(winepath -w "$locked")\\Orvel Studio")
else
  echo "note: chattr +i is not available here; only the missing drive is tried"
  folders=("R:\\Orvel Studio")
fi
for folder in "${folders[@]}"; do
  run_command_line "\"$(winepath -w "$setup")\" /S /D=$folder"
  status=$?
  check "the setup into $folder fails (exit code $status)" test "$status" -eq 5
  check "nothing is installed" nothing_installed
done
chattr -i "$locked" 2>/dev/null

echo "== refused: a second setup while one runs"
wine "$setup" >/dev/null 2>&1 </dev/null &
first=$!
check "the first setup shows its pages" wait_for 30 window_shown "Orvel Studio Setup"
run_setup "$setup" /S
status=$?
check "the second setup fails (exit code $status)" test "$status" -ne 0
kill "$first" 2>/dev/null
wait "$first" 2>/dev/null
check "nothing is installed" nothing_installed

echo "== undone: a library that cannot be registered"
# A setup whose filter library has no self-registration (the bridge library
# under the filter's name) stops after copying the files and undoes them.
broken_stage="$work/broken-stage"
broken_setup="$work/OrvelStudio-Setup-broken.exe"
cp -a "$stage" "$broken_stage"
cp "$stage/cctvbridge.dll" "$broken_stage/OrvelVideoFilter.dll"
"$makensis" -V2 "-DVERSION=$version" "-DSTAGE_DIR=$broken_stage" "-DICON=$icon" "-DOUT_FILE=$broken_setup" "$nsi" \
  || fail "the setup with the broken library could not be made"
run_setup "$broken_setup" /S /DEMO
status=$?
check "the setup fails (exit code $status)" test "$status" -eq 4
check "nothing is installed" nothing_installed

#--------------------------------------------------------------------------
echo "== silent installation with the demo camera"
run_setup "$setup" /S /DEMO
status=$?
check "the setup succeeds (exit code $status)" test "$status" -eq 0
for file in OrvelStudio.exe OrvelVideoFilter.dll globalkeyhook.dll cctvbridge.dll OrvelDemoDevices.dll Uninstall.exe; do
  check "$file is in Program Files" test -f "$installed/$file"
done
check "the filter's class is served by the installed library" same_text \
  "$(reg_value "HKCR\\CLSID\\$filter_clsid\\InprocServer32")" "$program_files\\OrvelVideoFilter.dll"
check "the demo camera's class is served by the installed library" same_text \
  "$(reg_value "HKCR\\CLSID\\$demo_camera_clsid\\InprocServer32")" "$program_files\\OrvelDemoDevices.dll"
check "the Start-menu shortcut exists" test -f "$shortcut_file"
check "the entry's name" same_text "$(reg_value "$uninstall_key" DisplayName)" "Orvel Studio"
check "the entry's version" same_text "$(reg_value "$uninstall_key" DisplayVersion)" "$version"
check "the entry's publisher" same_text "$(reg_value "$uninstall_key" Publisher)" "Orvel"
check "the entry's folder" same_text "$(reg_value "$uninstall_key" InstallLocation)" "$program_files"
check "the entry's icon" same_text "$(reg_value "$uninstall_key" DisplayIcon)" "$program_files\\OrvelStudio.exe,0"
check "the entry's uninstall command" same_text "$(reg_value "$uninstall_key" UninstallString)" \
  "\"$program_files\\Uninstall.exe\""
size=$(reg_value "$uninstall_key" EstimatedSize)
check "the entry's size ($size KiB) covers the files" test "$((size))" -ge $(($(du -sk "$installed" | cut -f1) / 2))

#--------------------------------------------------------------------------
echo "== the viewer from the Start menu"
# Wine on a virtual display leaves the accelerated renderers' picture blank.
orvel_store_acceleration_off
wine start "$shortcut" >/dev/null 2>&1 </dev/null
check "the viewer's window appears" wait_for 60 window_shown "Orvel Studio"
check "the running viewer is the installed one" grep -qF "$program_files\\OrvelStudio.exe" <(viewer_processes)
# The live picture: the demo camera's page with its pictures and colour
# bars fills the middle of the window, and the camera's clock runs (in a
# corner of the picture, so the whole window is compared for it).
window_picture() { # window_picture FILE [middle]
  local geometry
  geometry=$(xdotool search --name '^Orvel Studio$' getwindowgeometry --shell 2>/dev/null | tr '\n' ' ')
  eval "$geometry"
  if [ "${2:-}" = middle ]; then
    import -window root -crop "$((WIDTH / 2))x$((HEIGHT / 2))+$((X + WIDTH / 4))+$((Y + HEIGHT / 4))" +repage "$1"
  else
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$1"
  fi
}
colourful_picture() {
  window_picture "$work/picture.png" middle
  [ "$(convert "$work/picture.png" -format '%k' info:)" -ge 200 ]
}
check "the window shows a picture" wait_for 30 colourful_picture
window_picture "$work/picture-1.png"
sleep 1.5
window_picture "$work/picture-2.png"
changed=$(compare -metric AE "$work/picture-1.png" "$work/picture-2.png" null: 2>&1 | awk '{ printf "%d", $1 }')
check "the picture is live ($changed pixels changed in 1.5 s)" test "${changed:-0}" -gt 0

echo "== refused while the viewer runs"
newer_version=$(echo "$version" | awk -F. '{ printf "%d.%d.%d.%d", $1, $2, $3 + 1, $4 }')
newer_stage="$work/newer-stage"
newer_setup="$work/OrvelStudio-Setup-$newer_version.exe"
# The newer setup's cctvbridge.dll differs from the installed one, so its
# replacement shows.
cp -a "$stage" "$newer_stage"
printf 'newer build' >>"$newer_stage/cctvbridge.dll"
"$makensis" -V2 "-DVERSION=$newer_version" "-DSTAGE_DIR=$newer_stage" "-DICON=$icon" "-DOUT_FILE=$newer_setup" "$nsi" \
  || fail "the newer setup could not be made"
run_setup "$newer_setup" /S
status=$?
check "the newer setup stops (exit code $status)" test "$status" -ne 0
check "the installation keeps its version" same_text "$(reg_value "$uninstall_key" DisplayVersion)" "$version"
check "the library in use is not replaced" cmp -s "$stage/cctvbridge.dll" "$installed/cctvbridge.dll"
run_command_line "\"$program_files\\Uninstall.exe\" /S _?=$program_files"
status=$?
check "the uninstaller stops (exit code $status)" test "$status" -ne 0
check "the files stay" test -f "$installed/OrvelStudio.exe" -a -f "$installed/OrvelVideoFilter.dll"
check "the filter stays registered" key_exists "HKCR\\CLSID\\$filter_clsid"

wine "$close_program" >/dev/null 2>&1 </dev/null
check "the viewer closes" wait_for 30 viewer_gone

#--------------------------------------------------------------------------
echo "== upgrade in place"
wine reg add "$settings_key\\Settings" /v ZoomUpperLimit /t REG_DWORD /d 9 /f >/dev/null 2>&1 </dev/null
run_setup "$newer_setup" /S
status=$?
check "the newer setup succeeds (exit code $status)" test "$status" -eq 0
check "the entry has the newer version" same_text "$(reg_value "$uninstall_key" DisplayVersion)" "$newer_version"
check "the newer library replaced the old one" cmp -s "$newer_stage/cctvbridge.dll" "$installed/cctvbridge.dll"
check "one entry in Apps and features" one_entry
check "the stored setting is kept" same_text "$(reg_value "$settings_key\\Settings" ZoomUpperLimit)" "0x9"
check "the demo camera stays installed" test -f "$installed/OrvelDemoDevices.dll"
check "the filter's class is served by the installed library" same_text \
  "$(reg_value "HKCR\\CLSID\\$filter_clsid\\InprocServer32")" "$program_files\\OrvelVideoFilter.dll"

echo "== the same setup again repairs"
rm -f "$installed/globalkeyhook.dll"
run_setup "$newer_setup" /S
status=$?
check "the repair succeeds (exit code $status)" test "$status" -eq 0
check "the library deleted by hand is back" test -f "$installed/globalkeyhook.dll"
check "one entry in Apps and features" one_entry

#--------------------------------------------------------------------------
echo "== silent uninstall, the demo library deleted by hand"
rm -f "$installed/OrvelDemoDevices.dll"
wine "$installed/Uninstall.exe" /S >/dev/null 2>&1 </dev/null
check "the uninstaller finishes" wait_for 60 nothing_installed
check "no file is left in Program Files" test ! -e "$installed"
check "no shortcut is left" test ! -e "$shortcut_file"
check "no entry is left" no_key "$uninstall_key"
check "the filter is no longer registered" no_key "HKCR\\CLSID\\$filter_clsid"
check "the demo camera's class is no longer registered" no_key "HKCR\\CLSID\\$demo_camera_clsid"
demo_devices_listed() {
  wine reg query "HKCR\\CLSID\\$video_input_category\\Instance" /s 2>/dev/null </dev/null | grep -qiF "$demo_camera_clsid"
}
check "no demo device is listed" not demo_devices_listed
check "the user's settings are kept" same_text "$(reg_value "$settings_key\\Settings" ZoomUpperLimit)" "0x9"

orvel_cleanup
trap - EXIT
if [ "$failures" -ne 0 ]; then
  echo "$failures checks failed; the prefix is kept in $WINEPREFIX"
  exit 1
fi
rm -rf "$work"
echo "passed"
