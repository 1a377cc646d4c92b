#!/usr/bin/env bash
# The test command's last check, that no Wine process of its prefix is left:
# a process of someone else's that merely has the prefix in its environment
# (a shell, a display) does not fail it; a Wine process of the prefix does.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/common.sh"

fail() { echo "FAILED: $*"; exit 1; }

prefix=$WINEPREFIX
other=$(mktemp -d)
WINEPREFIX="$other" sleep 60 &
bystander=$!
trap 'kill $bystander 2>/dev/null; rm -rf "$other"' EXIT

WINEPREFIX="$other" orvel_check_nothing_left_running 2>/dev/null \
  || fail "a process that only has the prefix in its environment counted as a Wine process"

# The build's prefix has its wine server running while the tests run.
(wineserver -p) >/dev/null 2>&1 </dev/null
said=$(WINEPREFIX="$prefix" orvel_check_nothing_left_running 2>&1) && fail "the running wine server was not seen"
echo "the check said: $said"
case $said in
  *wineserver*) ;;
  *) fail "the line does not name the wine server" ;;
esac
echo "passed"
