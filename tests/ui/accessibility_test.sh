#!/usr/bin/env bash
# Every window's accessibility tree read over AT-SPI as a screen reader reads
# it, the planner's table cell by cell, before and after its rows change and
# after a dialog closes: the program must outlive every walk.
# Usage: accessibility_test.sh TAVIK
set -u
here=$(dirname "$(realpath "$0")")
source "$here/x_session.sh"
missing=$(x_missing_tool)
for tool in dbus-run-session /usr/libexec/at-spi-bus-launcher; do
    command -v "$tool" > /dev/null || missing=${missing:-$tool}
done
/usr/bin/python3 -c 'import pyatspi' 2> /dev/null || missing=${missing:-python3-pyatspi}
[[ -z $missing ]] || { echo "SKIP: $missing is not installed"; exit 77; }
tavik=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat > "$work/session.sh" << 'SESSION'
source "$1"
tavik=$2
walker=$3
x_start_window_manager
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 NO_AT_BRIDGE=0
# The accessibility bus first, as a desktop session has it before any
# program starts.
/usr/libexec/at-spi-bus-launcher --launch-immediately > /dev/null 2>&1 &
sleep 1
cd "$(dirname "$0")" && "$tavik" > tavik.log 2>&1 &
pid=$!
main=$(x_find_window '^爱尔兰表$')
[[ -n $main ]] || { echo "FAIL: no main window"; exit 1; }
sleep 1
status=0
walk() {
    if ! summary=$(timeout 60 /usr/bin/python3 "$walker" "$1"); then
        echo "FAIL: the walk $1 did not finish: $summary"
        status=1
    fi
    echo "$summary"
    if [[ -n ${2:-} && $summary != *"$2"* ]]; then
        echo "FAIL: the walk $1 did not find $2"
        status=1
    fi
    if ! kill -0 "$pid" 2> /dev/null; then
        echo "FAIL: the program ended during the walk $1"
        cat tavik.log
        exit 1
    fi
}
walk "the calculator"
x_menu "$main" p
planner=$(x_find_window '规划')
[[ -n $planner ]] || { echo "FAIL: no planner window"; exit 1; }
# Clear of the calculator, whose menu opens the other windows.
xdotool windowmove --sync "$planner" 330 0
sleep 1
walk "with the planner" " 1 tables"
before=$summary
# New rows in the table: the traffic changes.
xdotool windowactivate --sync "$planner"
sleep 0.5
xdotool key --clearmodifiers alt+a ctrl+a
xdotool type --delay 50 "50"
sleep 1
walk "after the table changed" " 1 tables"
if [[ ${summary#*first row} == "${before#*first row}" ]]; then
    echo "FAIL: the table did not change: $summary"
    status=1
fi
xdotool windowactivate --sync "$main"
x_menu "$main" m
sleep 1
walk "with the memo" " 3 windows"
xdotool windowactivate --sync "$main"
x_menu "$main" a
about=$(x_find_window '关于')
sleep 1
walk "with the About box" " 4 windows"
[[ -n $about ]] && xdotool windowactivate --sync "$about" key Escape
sleep 1
walk "after the About box closed"
kill "$pid" 2> /dev/null
exit $status
SESSION

# A session bus of its own, on which the accessibility bus starts.
printf 'exec dbus-run-session -- bash "%s" "$@"\n' "$work/session.sh" > "$work/bus.sh"
x_run_session "$work/bus.sh" "$here/x_session.sh" "$tavik" "$here/accessibility_walk.py"
