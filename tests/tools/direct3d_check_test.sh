#!/usr/bin/env bash
# The test command's Direct3D check: it lets the build's prefix through and
# stops a prefix without Direct3D with one line that names the cause. The
# refusal is shown with a copy of the probe for which Wine's per-program
# setting switches Direct3D off, so the prefix stays as the other tests need it.
set -u
probe=$1
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/common.sh"

fail() { echo "FAILED: $*"; exit 1; }

orvel_check_direct3d "$probe" 2>/dev/null || fail "the build's prefix, which has Direct3D, was refused"

copy="$(dirname "$probe")/direct3d-probe-no3d.exe"
cp "$probe" "$copy" || fail "cannot copy the probe"
key='HKCU\Software\Wine\AppDefaults\direct3d-probe-no3d.exe\Direct3D'
wine reg add "$key" /v renderer /t REG_SZ /d no3d /f >/dev/null 2>&1 </dev/null || fail "cannot switch Direct3D off"

said=$(orvel_check_direct3d "$copy" 2>&1)
status=$?
wine reg delete "${key%\\Direct3D}" /f >/dev/null 2>&1 </dev/null
rm -f "$copy"

echo "the check said: $said"
[ "$status" -ne 0 ] || fail "a prefix without Direct3D was let through"
[ "$(printf '%s\n' "$said" | grep -c .)" -eq 1 ] || fail "expected one line"
case $said in
  *"Direct3D 9 does not work"*"gives no device"*"no3d"*) ;;
  *) fail "the line does not name the problem and its cause" ;;
esac
echo "passed"
