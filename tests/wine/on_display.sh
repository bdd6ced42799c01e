#!/bin/sh
# Runs one Windows test program under Wine on a display of its own.
# scripts/test runs two tests at a time, each on an X display and a Wine prefix
# of its own: it exports KESTRANE_DISPLAY_<n> and KESTRANE_WINEPREFIX_<n> for
# n = 0, 1, ..., and a test takes the first whose lock file (in
# KESTRANE_SLOT_LOCKS) it can hold, for as long as it runs. CTest starts no
# more tests at a time than there are displays, so one is always free but for
# the moment a test that has just ended takes to let go of its own. A test run
# by hand, without those variables, uses DISPLAY and WINEPREFIX as set.
if [ -z "${KESTRANE_DISPLAY_0:-}" ]; then
  exec "$@"
fi
locks=${KESTRANE_SLOT_LOCKS:?KESTRANE_SLOT_LOCKS names no folder for the display locks}
tries=0
while :; do
  n=0
  while eval "display=\${KESTRANE_DISPLAY_$n:-}"; [ -n "$display" ]; do
    exec 9>"$locks/display-$n.lock"
    if flock -n 9; then
      eval "prefix=\${KESTRANE_WINEPREFIX_$n:-}"
      [ -n "$prefix" ] || { echo "on_display.sh: no Wine prefix set for display $n" >&2; exit 2; }
      export DISPLAY="$display" WINEPREFIX="$prefix"
      # The lock is this shell's alone: the test and what it starts do not hold it.
      "$@" 9>&-
      exit $?
    fi
    exec 9>&-
    n=$((n + 1))
  done
  tries=$((tries + 1))
  if [ "$tries" -gt 600 ]; then
    echo "on_display.sh: no display came free in a minute" >&2
    exit 2
  fi
  sleep 0.1
done
