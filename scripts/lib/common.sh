# Shared by scripts/test and scripts/run: installing what is missing, building
# both trees, and a private X display with a private Wine prefix.
# shellcheck shell=bash

KESTRANE_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
KESTRANE_BUILD=${KESTRANE_BUILD_DIR:-$KESTRANE_ROOT/build}

KESTRANE_PACKAGES=(cmake make g++ g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
                   g++-mingw-w64-i686-posix binutils-mingw-w64-i686
                   wine wine64 xvfb fonts-wine googletest libgtest-dev ccache)

# Every tree compiles through ccache, its cache kept in the build folder: a
# second build of the same sources (another checkout's, or after a clean)
# takes the objects from there. Set KESTRANE_NO_CCACHE=1 to compile everything.
export CCACHE_DIR=${CCACHE_DIR:-$KESTRANE_BUILD/ccache}
export CCACHE_BASEDIR=$KESTRANE_ROOT
# The test programs compile GoogleTest's header once, ahead: let ccache take them too.
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}

# With KESTRANE_TEST_STARTED (seconds since the epoch) set, each line says how
# long the run has taken: where a long run spends its time.
log() {
  if [ -n "${KESTRANE_TEST_STARTED:-}" ]; then
    local took=$(($(date +%s) - KESTRANE_TEST_STARTED))
    printf '==> [%d:%02d] %s\n' $((took / 60)) $((took % 60)) "$*" >&2
  else
    printf '==> %s\n' "$*" >&2
  fi
}
die() { printf 'error: %s\n' "$*" >&2; exit 1; }

ensure_packages() {
  local missing=() pkg
  for pkg in "${KESTRANE_PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  log "installing: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || die "run as root or install: ${missing[*]}"
    sudo=(sudo)
  fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq >/dev/null ||
    die "apt-get update failed"
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null || die "could not install: ${missing[*]}"
}

# configure_tree DIR [cmake options...]: optimized as released (-O2), without
# debug information, which would double what the linker writes for each test
# program; the sanitizer tree asks for RelWithDebInfo, for reports with lines.
configure_tree() {
  local dir=$1; shift
  local launcher=()
  if [ -z "${KESTRANE_NO_CCACHE:-}" ] && command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  fi
  cmake -S "$KESTRANE_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    "${launcher[@]}" "$@" >"$dir.configure.log" 2>&1 ||
    { cat "$dir.configure.log" >&2; die "configure failed: $dir"; }
}

# build_tree DIR [TARGET...]: every target when none is named. Says how far it
# has got at each tenth, since a first build takes minutes, and fails on any
# warning as on any error. KESTRANE_BUILD_JOBS sets how many compilers run at
# once (one a core unless set).
build_tree() {
  local dir=$1; shift
  local targets=() status
  [ $# -eq 0 ] || targets=(--target "$@")
  set +e
  cmake --build "$dir" --parallel "${KESTRANE_BUILD_JOBS:-$(nproc)}" "${targets[@]}" 2>&1 | tee "$dir.build.log" |
    awk -v label="$(basename "$dir")" '
      match($0, /^\[ *[0-9]+%\]/) {
        pct = substr($0, RSTART + 1, RLENGTH - 2) + 0
        tenth = int(pct / 10)
        if (tenth > shown) { shown = tenth; printf "==>   building %s: %d%%\n", label, pct > "/dev/stderr"; fflush("/dev/stderr") }
      }' shown=-1
  status=${PIPESTATUS[0]}
  set -e
  [ "$status" -eq 0 ] ||
    { grep -E 'error|Error' "$dir.build.log" | head -40 >&2; die "build failed: $dir (see $dir.build.log)"; }
  if grep -q 'warning:' "$dir.build.log"; then
    grep 'warning:' "$dir.build.log" | sort -u | head -20 >&2
    die "build warnings in $dir: keep the build clean"
  fi
}

# The four trees, each configured with its own options; build_tree builds one.
configure_native() { mkdir -p "$KESTRANE_BUILD"; configure_tree "$KESTRANE_BUILD/native"; }
configure_native_sanitized() {
  mkdir -p "$KESTRANE_BUILD"
  # -O1, as the sanitizers' own guides advise: every check is still made, and
  # the tree compiles in two thirds of the CPU time -O2 takes (measured here).
  # Line tables only (-g1): a report still names the file and line of each
  # frame, and the largest test files compile in 40% less time than with -g.
  configure_tree "$KESTRANE_BUILD/native-sanitize" -DKESTRANE_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1"
}
configure_windows() {
  mkdir -p "$KESTRANE_BUILD"
  configure_tree "$KESTRANE_BUILD/windows" -DCMAKE_TOOLCHAIN_FILE="$KESTRANE_ROOT/cmake/mingw-w64.cmake"
}
# The 32-bit programs and their zip, checked as files: this machine cannot run them.
configure_windows_i686() {
  mkdir -p "$KESTRANE_BUILD"
  configure_tree "$KESTRANE_BUILD/windows-i686" -DCMAKE_TOOLCHAIN_FILE="$KESTRANE_ROOT/cmake/mingw-w64-i686.cmake"
}

build_windows() { configure_windows; build_tree "$KESTRANE_BUILD/windows"; }
# build_windows_programs TARGET...: only these programs of the Windows tree
# (and what they link), in the tree the test command builds whole.
build_windows_programs() { configure_windows; build_tree "$KESTRANE_BUILD/windows" "$@"; }

KESTRANE_XVFB_PID=
KESTRANE_WINE_STARTED=
KESTRANE_SLOT_XVFB_PIDS=()

# start_xvfb SIZE NAME: an Xvfb display of WIDTHxHEIGHTxDEPTH on a free number,
# its number in XVFB_DISPLAY and its process in XVFB_PID.
start_xvfb() {
  local size=$1 name=$2
  local fdfile="$KESTRANE_BUILD/$name.display"
  rm -f "$fdfile"
  Xvfb -displayfd 3 -screen 0 "$size" -nolisten tcp 3>"$fdfile" >"$KESTRANE_BUILD/$name.log" 2>&1 &
  XVFB_PID=$!
  echo "$XVFB_PID" >"$KESTRANE_BUILD/$name.pid"
  local i
  for i in $(seq 1 100); do
    [ -s "$fdfile" ] && break
    kill -0 "$XVFB_PID" 2>/dev/null || die "Xvfb did not start (see $KESTRANE_BUILD/$name.log)"
    sleep 0.1
  done
  [ -s "$fdfile" ] || die "Xvfb gave no display number"
  XVFB_DISPLAY=":$(head -n1 "$fdfile")"
}

# Starts Xvfb on a free display, 1024x768x24 (the game's own desktop) unless
# another WIDTHxHEIGHTxDEPTH is given.
start_private_display() {
  local size=${1:-1024x768x24}
  start_xvfb "$size" xvfb
  KESTRANE_XVFB_PID=$XVFB_PID
  export DISPLAY=$XVFB_DISPLAY
  log "private display $DISPLAY at $size (Xvfb pid $KESTRANE_XVFB_PID)"
}

wine_environment() {
  export WINEDLLOVERRIDES="mscoree,mshtml="
  export WINEDEBUG=${WINEDEBUG:--all}
  export WINEARCH=win64
}

# make_wine_prefix DIR: a private prefix made once, outside Wine's virtual
# desktop (where synthesized clicks can land at the previous pointer position).
# Needs DISPLAY; leaves no wineserver running.
make_wine_prefix() {
  local prefix=$1
  [ -f "$prefix/.kestrane-ready" ] && return 0
  log "creating Wine prefix $prefix"
  rm -rf "$prefix"
  WINEPREFIX=$prefix wineboot -i >"$prefix.wineboot.log" 2>&1 || die "wineboot failed (see $prefix.wineboot.log)"
  WINEPREFIX=$prefix wineserver -w
  touch "$prefix/.kestrane-ready"
}

# start_wineserver DIR: one wineserver for the prefix, kept until it is killed.
start_wineserver() {
  local prefix=$1
  WINEPREFIX=$prefix wineserver -p
  # Wine's helper processes (services, desktop) outlive the program that starts
  # them and keep its output pipes open; start them here, away from the tests'
  # pipes, so a test ends when its program does.
  WINEPREFIX=$prefix wine cmd /c exit >/dev/null 2>&1 </dev/null || die "wine does not start"
}

# The private prefix and one wineserver per run, on DISPLAY.
start_wine() {
  wine_environment
  export WINEPREFIX="$KESTRANE_BUILD/wineprefix"
  make_wine_prefix "$WINEPREFIX"
  start_wineserver "$WINEPREFIX"
  KESTRANE_WINE_STARTED=1
}

stop_private_session() {
  if [ -n "$KESTRANE_WINE_STARTED" ]; then
    wineserver -k 2>/dev/null || true
    KESTRANE_WINE_STARTED=
  fi
  if [ -n "$KESTRANE_XVFB_PID" ]; then
    kill "$KESTRANE_XVFB_PID" 2>/dev/null || true
    wait "$KESTRANE_XVFB_PID" 2>/dev/null || true
    KESTRANE_XVFB_PID=
  fi
  local n
  for n in "${!KESTRANE_SLOT_XVFB_PIDS[@]}"; do stop_slot "$n"; done
}

# Slots for tests run side by side: slot N is an Xvfb display and a Wine prefix
# with its wineserver, exported as KESTRANE_DISPLAY_N and KESTRANE_WINEPREFIX_N
# (tests/wine/on_display.sh gives each test the first slot it can lock).
slot_prefix() { if [ "$1" -eq 0 ]; then echo "$KESTRANE_BUILD/wineprefix"; else echo "$KESTRANE_BUILD/wineprefix-$1"; fi; }

# start_slots SIZE...: slot 0 at the first size, slot 1 at the second, and so on.
# The first prefix is made by wineboot, the others copied from it.
start_slots() {
  wine_environment
  local n=0 size first
  first=$(slot_prefix 0)
  for size in "$@"; do
    start_xvfb "$size" "xvfb-$n"
    KESTRANE_SLOT_XVFB_PIDS[n]=$XVFB_PID
    export "KESTRANE_DISPLAY_$n=$XVFB_DISPLAY" "KESTRANE_WINEPREFIX_$n=$(slot_prefix "$n")"
    log "display $n: $XVFB_DISPLAY at $size (Xvfb pid $XVFB_PID)"
    n=$((n + 1))
  done
  DISPLAY=$KESTRANE_DISPLAY_0 make_wine_prefix "$first"
  for ((n = 1; n < $#; n++)); do
    local prefix
    prefix=$(slot_prefix "$n")
    if [ ! -f "$prefix/.kestrane-ready" ]; then
      rm -rf "$prefix"
      cp -a "$first" "$prefix" || die "could not copy the Wine prefix to $prefix"
    fi
  done
  for ((n = 0; n < $#; n++)); do
    local display_var=KESTRANE_DISPLAY_$n
    DISPLAY=${!display_var} start_wineserver "$(slot_prefix "$n")"
  done
}

stop_slot() {
  local n=$1
  WINEPREFIX=$(slot_prefix "$n") wineserver -k 2>/dev/null || true
  kill "${KESTRANE_SLOT_XVFB_PIDS[n]}" 2>/dev/null || true
  wait "${KESTRANE_SLOT_XVFB_PIDS[n]}" 2>/dev/null || true
  unset "KESTRANE_SLOT_XVFB_PIDS[n]"
}

# wine_program EXE ARGS...: runs a Windows program under Wine with its output
# (stdout and stderr, carriage returns dropped) in WINE_OUT and its exit code
# in WINE_CODE. A run that fails without a word once gets one more try: Wine
# itself can fail to start a process, and with WINEDEBUG=-all it says nothing.
wine_program() {
  local attempt
  for attempt in 1 2; do
    WINE_CODE=0
    WINE_OUT=$(wine "$@" 2>&1 | tr -d '\r'; exit "${PIPESTATUS[0]}") || WINE_CODE=$?
    [ "$WINE_CODE" -ne 0 ] && [ -z "$WINE_OUT" ] && [ "$attempt" -eq 1 ] || return 0
    log "$(basename "$1") ${*:2} exited with code $WINE_CODE and said nothing; running it once more"
  done
}
