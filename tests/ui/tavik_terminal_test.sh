#!/usr/bin/env bash
# The window program's answers on the terminal: --help and --version with no
# display, and a clear failure when there is none to open the window on.
# Usage: tavik_terminal_test.sh TAVIK VERSION
set -u
tavik=$1
version=$2
failures=0
passed=0

# check NAME STATUS STDOUT STDERR -- ARGS...
check() {
    local name=$1 status=$2 stdout=$3 stderr=$4
    shift 5
    local out err rc
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$tavik" "$@" 2>/tmp/tavik_err.$$)
    rc=$?
    err=$(cat /tmp/tavik_err.$$)
    if [[ $rc != "$status" || $out != $stdout || $err != "$stderr" ]]; then
        echo "FAIL: $name: status $rc (want $status), stdout '$out', stderr '$err'"
        failures=$((failures + 1))
    else
        passed=$((passed + 1))
    fi
}

check "--version" 0 "tavik (Tavik) $version" "" -- --version
check "--help" 0 "Usage: tavik [--help | --version]*" "" -- --help
check "no display" 1 "" "tavik: no display found: set DISPLAY to an X display, or run it with a virtual one: xvfb-run tavik" --
rm -f /tmp/tavik_err.$$
echo "$passed passed, $failures failed"
[[ $failures == 0 ]]
