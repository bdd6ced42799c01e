#!/bin/sh
# Runs one Windows test program under Wine on a display of its own.
# scripts/test runs several tests at a time, each on an X display and a Wine prefix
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

# The test runs in a session of its own and has ended when its own process
# has. Wine starts its desktop process (and, should a program crash, its
# debugger) from the test's programs, and they inherit the test's output: on
# CTest's pipe, CTest would wait for them as for the test. So the output goes
# to a file that tail follows onto the pipe until the test's process ends.
# Whatever the test leaves running after that is ended; anything but Wine's
# desktop, still there 15 s on, is named and fails the test.
run_test() {
  out=$(mktemp "${TMPDIR:-/tmp}/kestrane-wine-test.XXXXXX") || exit 2
  # Started in the background by a shell without job control, setsid is no
  # group leader: it makes the session and execs, so the session id is $!.
  setsid "$@" 9>&- >"$out" 2>&1 </dev/null &
  session=$!
  tail -n +1 -s 0.1 --pid="$session" -f "$out" 9>&- &
  follower=$!
  trap 'end_session; rm -f "$out"; exit 143' TERM INT
  wait "$session"
  code=$?
  wait "$follower"
  trap - TERM INT
  rm -f "$out"
  # Wine's desktop process leaves a second or two after the last window.
  gone_by=$(($(date +%s) + 15))
  while [ -n "$(left_in_session)" ] && [ "$(date +%s)" -lt "$gone_by" ]; do sleep 0.1; done
  if [ -n "$(left_in_session)" ]; then
    if left_in_session | grep -qv 'explorer.exe /desktop$'; then
      echo "on_display.sh: still running 15 s after the test ended (now ended):" >&2
      left_in_session >&2
      [ "$code" -ne 0 ] || code=1
    fi
    end_session
  fi
  exit "$code"
}
# Live processes only: one that has ended but whose parent has gone may wait as
# a zombie for a reaper that this machine's first process need not be.
left_in_session() {
  ps -o pid=,stat=,args= -s "$session" 2>/dev/null | awk '$2 !~ /^Z/ { $2 = ""; print }'
}
end_session() {
  for pid in $(left_in_session | awk '{ print $1 }'); do kill -KILL "$pid" 2>/dev/null; done
}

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
      run_test "$@"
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
