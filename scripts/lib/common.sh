# Shared by the run and test commands: dependency installation, the Wine
# prefix of a build tree, the X display and clean-up. Source it; it defines
# functions only (plus ORVEL_ROOT).

ORVEL_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

orvel_log() { printf '==> %s\n' "$*" >&2; }

# Debian packages the build, the tests and the screenshots need.
ORVEL_PACKAGES=(
  cmake ninja-build g++ git
  g++-mingw-w64-i686 binutils-mingw-w64-i686
  wine wine32:i386 wine64
  # Wine's 32-bit library only recommends these. Without them Direct3D 9
  # has no device, so the accelerated renderers and the presenter fail.
  libgl1:i386 libgl1-mesa-dri:i386
  # Also only recommended: XComposite. Without it, Direct3D in a child
  # window (the accelerated renderers' video window) takes a pixmap
  # fallback, in which the presenting thread was seen stuck in its buffer
  # swap for good while the program opened a dialog.
  libxcomposite1:i386
  # Its other recommends (printing, sound, Kerberos and TLS, ODBC, SDL,
  # V4L, Vulkan, OSMesa, GStreamer, extra fonts and the other X extensions)
  # serve nothing the program, the stand-ins or the tests use. (With
  # XRandR and Xinerama, Wine on the virtual display maximised a restored
  # full-screen window into a smaller area than the screen.)
  xvfb xauth x11-utils xdotool imagemagick
  # makensis, for the setup program of the windows build.
  nsis
  googletest libbenchmark-dev libyuv-dev
)

orvel_package_installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

# Installs whatever is missing; does nothing (and needs no network) when
# everything is there already.
orvel_install_dependencies() {
  local missing=() pkg
  for pkg in "${ORVEL_PACKAGES[@]}"; do
    orvel_package_installed "$pkg" || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    orvel_log "missing packages: ${missing[*]} (run as root to install them)"
    return 1
  fi
  orvel_log "installing: ${missing[*]}"
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    dpkg --add-architecture i386
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q >/dev/null
  apt-get install -y -q --no-install-recommends "${missing[@]}" >/dev/null
}

# Configures (once) and builds one CMake preset.
orvel_build() {
  local preset=$1
  if [ ! -f "$ORVEL_ROOT/build/$preset/build.ninja" ]; then
    cmake --preset "$preset" -S "$ORVEL_ROOT" >/dev/null
  fi
  cmake --build --preset "$preset" -j "$(nproc)"
}

# The 32-bit Wine prefix that belongs to a build tree.
orvel_wine_env() {
  local build=$1
  export WINEARCH=win32
  export WINEPREFIX="$build/wineprefix"
  export WINEDEBUG=fixme-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
}

# Creates the prefix once: a crash then prints a backtrace and exits instead
# of opening a dialog that waits forever.
orvel_prepare_prefix() {
  [ -f "$WINEPREFIX/system.reg" ] && return 0
  orvel_log "creating the Wine prefix $WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  {
    wineboot -i
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f
    wineserver -w
  } >/dev/null 2>&1 </dev/null
}

ORVEL_XVFB_PID=""

# Starts an Xvfb when there is no display; orvel_cleanup stops it again.
orvel_start_display() {
  if [ -n "${DISPLAY:-}" ]; then
    return 0
  fi
  local fdfile
  fdfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fdfile" >/dev/null 2>&1 </dev/null &
  ORVEL_XVFB_PID=$!
  local i
  for i in $(seq 100); do
    [ -s "$fdfile" ] && break
    sleep 0.1
  done
  if [ ! -s "$fdfile" ]; then
    orvel_log "Xvfb did not start"
    rm -f "$fdfile"
    return 1
  fi
  export DISPLAY=":$(head -n1 "$fdfile")"
  rm -f "$fdfile"
  orvel_log "started Xvfb on $DISPLAY"
}

# A persistent wine server whose helper processes do not inherit our output
# pipes, and one small desktop-attached process that keeps the desktop (and
# explorer.exe) alive between the test programs.
orvel_start_wine() {
  local build=$1
  (wineserver -p; wine cmd /c exit) >/dev/null 2>&1 </dev/null
  local keepalive="$build/bin/wine-keepalive.exe" ready="$build/keepalive.ready"
  if [ -f "$keepalive" ]; then
    rm -f "$ready"
    wine "$keepalive" "$(winepath -w "$ready" 2>/dev/null)" >/dev/null 2>&1 </dev/null &
    local i
    for i in $(seq 100); do
      [ -f "$ready" ] && break
      sleep 0.1
    done
  fi
}

# True when Direct3D 9 gives a device in the prefix, asked through the build's
# direct3d-probe.exe (or the probe given). Otherwise one line says what is
# wrong: without a device every test that shows video through an accelerated
# renderer would fail, each in its own way.
orvel_check_direct3d() {
  local probe=$1 answer
  if answer=$(wine "$probe" 2>/dev/null </dev/null); then
    return 0
  fi
  answer=$(printf '%s' "$answer" | tr -d '\r' | head -n 1)
  local name setting
  name=$(basename "$probe")
  setting=$({
    wine reg query 'HKCU\Software\Wine\Direct3D' /v renderer
    wine reg query "HKCU\\Software\\Wine\\AppDefaults\\$name\\Direct3D" /v renderer
  } 2>/dev/null </dev/null | tr -d '\r' | grep -i -c 'no3d' || true)
  if [ "$setting" -gt 0 ]; then
    orvel_log "Direct3D 9 does not work in the Wine prefix $WINEPREFIX (${answer:-no answer}): it is switched off there (HKCU\Software\Wine\Direct3D, \"renderer\" = \"no3d\"); delete that value"
  else
    orvel_log "Direct3D 9 does not work in the Wine prefix $WINEPREFIX (${answer:-no answer}): Wine's 32-bit OpenGL libraries are missing; install libgl1:i386 and libgl1-mesa-dri:i386 (this command does so when run as root)"
  fi
  return 1
}

# The program's settings in the prefix say that the last run had video
# acceleration off (window settings of the last run, "Frames\Pos_-01").
# Settings of another program version would be wiped at the program's
# start, so they are replaced by the version's own first.
orvel_store_acceleration_off() {
  local key='HKCU\Software\Orvel\Orvel Studio' version major minor build revision
  major=$(sed -n 's/^set(ORVEL_FILE_VERSION_MAJOR \([0-9]*\))/\1/p' "$ORVEL_ROOT/CMakeLists.txt")
  minor=$(sed -n 's/^set(ORVEL_FILE_VERSION_MINOR \([0-9]*\))/\1/p' "$ORVEL_ROOT/CMakeLists.txt")
  build=$(sed -n 's/^set(ORVEL_FILE_VERSION_BUILD \([0-9]*\))/\1/p' "$ORVEL_ROOT/CMakeLists.txt")
  revision=$(sed -n 's/^set(ORVEL_FILE_VERSION_REVISION \([0-9]*\))/\1/p' "$ORVEL_ROOT/CMakeLists.txt")
  version=$(( ((major & 255) << 24) | ((minor & 255) << 16) | ((build & 255) << 8) | (revision & 255) ))
  local stored
  # A new prefix has no such value yet: the query fails, which is no error.
  stored=$( (wine reg query "$key" /v Version 2>/dev/null </dev/null || true) | tr -d '\r' | awk '/Version/ {print $3}')
  if [ -z "$stored" ] || [ $((stored)) -ne "$version" ]; then
    wine reg delete "$key" /f >/dev/null 2>&1 </dev/null || true
    wine reg add "$key" /v Version /t REG_DWORD /d "$version" /f >/dev/null 2>&1 </dev/null
  fi
  wine reg add "$key\\Frames\\Pos_-01" /v VideoAcceleration /t REG_DWORD /d 0 /f >/dev/null 2>&1 </dev/null
}

# Registers the COM servers of a build in its prefix.
orvel_register_servers() {
  local build=$1 dll
  for dll in OrvelVideoFilter.dll OrvelDemoDevices.dll; do
    if [ -f "$build/bin/$dll" ]; then
      wine regsvr32 /s "$build/bin/$dll" >/dev/null 2>&1 </dev/null \
        || orvel_log "could not register $dll"
    fi
  done
}

# Ends every Wine process of the prefix and the Xvfb this script started.
orvel_cleanup() {
  if [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ]; then
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
  fi
  if [ -n "$ORVEL_XVFB_PID" ]; then
    kill "$ORVEL_XVFB_PID" >/dev/null 2>&1 || true
    wait "$ORVEL_XVFB_PID" 2>/dev/null || true
    ORVEL_XVFB_PID=""
  fi
}

# True when no Wine process of the prefix is left. Only Wine's own programs
# count (the wine loader and the wine server): a shell or a display that a
# user started with the prefix exported is not ours to end.
orvel_check_nothing_left_running() {
  local leftovers="" pid exe
  for pid in $(ls /proc | grep -E '^[0-9]+$'); do
    [ "$pid" = "$$" ] && continue
    exe=$(readlink "/proc/$pid/exe" 2>/dev/null) || continue
    case ${exe##*/} in
      wine*) ;;
      *) continue ;;
    esac
    if { tr '\0' '\n' < "/proc/$pid/environ"; } 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX"; then
      leftovers+=" $pid($({ tr '\0' ' ' < "/proc/$pid/cmdline"; } 2>/dev/null | cut -c1-60))"
    fi
  done
  if [ -n "$leftovers" ]; then
    orvel_log "processes of the Wine prefix still running:$leftovers"
    return 1
  fi
  return 0
}
