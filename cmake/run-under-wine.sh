#!/usr/bin/env bash
# Runs a Windows test executable under Wine for ctest.
#
# A Windows program that crashes ends with an exit code (an unhandled access
# violation gives 5 with the crash dialog turned off). A Wine process that is
# killed by a signal instead died inside Wine itself; Wine 8 does that, rarely,
# while a process that has already finished tears down. Such a run is started
# once more, and the output says so; any other result is passed on as it is.
wine "$@"
status=$?
if (( status > 128 && status < 128 + 32 )); then
  echo "run-under-wine: wine was killed by signal $((status - 128)); running it once more" >&2
  wine "$@"
  status=$?
fi
exit "$status"
