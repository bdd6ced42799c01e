#!/bin/sh
# Runs one Windows test program under Wine on the display CTest gave it.
# scripts/test runs two tests at a time, each on an X display and a Wine prefix
# of its own: CTest names the one it chose in CTEST_RESOURCE_GROUP_0_DISPLAY
# ("id:1,slots:1"), and scripts/test exports KESTRANE_DISPLAY_<id> and
# KESTRANE_WINEPREFIX_<id>. A test run by hand uses DISPLAY and WINEPREFIX as set.
slot=${CTEST_RESOURCE_GROUP_0_DISPLAY:-}
if [ -n "$slot" ]; then
  id=${slot#id:}
  id=${id%%,*}
  case $id in
    ''|*[!0-9]*) echo "on_display.sh: unexpected display slot '$slot'" >&2; exit 2 ;;
  esac
  eval "display=\${KESTRANE_DISPLAY_$id:-}"
  eval "prefix=\${KESTRANE_WINEPREFIX_$id:-}"
  if [ -z "$display" ] || [ -z "$prefix" ]; then
    echo "on_display.sh: no display or Wine prefix set for slot $id" >&2
    exit 2
  fi
  export DISPLAY="$display" WINEPREFIX="$prefix"
fi
exec "$@"
