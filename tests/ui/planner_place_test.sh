#!/usr/bin/env bash
# The planner opens beside the calculator under a real window manager, frames
# apart and within the screen. Exits 77 (skipped) without Xvfb and openbox.
# Usage: planner_place_test.sh TAVIK
set -u
here=$(dirname "$(realpath "$0")")
source "$here/x_session.sh"
missing=$(x_missing_tool)
command -v xdpyinfo > /dev/null || missing=${missing:-xdpyinfo}
[[ -z $missing ]] || { echo "SKIP: $missing is not installed"; exit 77; }
tavik=$(realpath "$1")

session=$(mktemp)
trap 'rm -f "$session"' EXIT
cat > "$session" << 'SESSION'
source "$1"
tavik=$2
x_start_window_manager
"$tavik" > /dev/null 2>&1 &
main=$(x_find_window '^爱尔兰表$')
[[ -n $main ]] || { echo "FAIL: no main window"; exit 1; }
sleep 1

# The outer frame of a window: left top right bottom, the frame extents
# the window manager reports included.
frame() {
    local id=$1 x y w h l r t b
    x=$(xwininfo -id "$id" | awk '/Absolute upper-left X/ {print $4}')
    y=$(xwininfo -id "$id" | awk '/Absolute upper-left Y/ {print $4}')
    w=$(xwininfo -id "$id" | awk '/Width:/ {print $2}')
    h=$(xwininfo -id "$id" | awk '/Height:/ {print $2}')
    read -r l r t b <<< "$(xprop -id "$id" _NET_FRAME_EXTENTS | grep "=" | sed 's/.*= //; s/,//g')"
    l=${l:-0} r=${r:-0} t=${t:-0} b=${b:-0}
    echo "$((x - l)) $((y - t)) $((x + w + r - 1)) $((y + h + b - 1))"
}

x_menu "$main" p
planner=$(x_find_window '规划$')
[[ -n $planner ]] || { echo "FAIL: no planner window"; exit 1; }
sleep 1
read -r cl ct cr cb <<< "$(frame "$main")"
read -r pl pt pr pb <<< "$(frame "$planner")"
read -r sw sh <<< "$(xdpyinfo | awk '/dimensions:/ {sub("x", " ", $2); print $2}')"
echo "calculator $cl,$ct-$cr,$cb planner $pl,$pt-$pr,$pb screen ${sw}x$sh"
if (( pl <= cr && pr >= cl && pt <= cb && pb >= ct )); then
    echo "FAIL: the planner covers the calculator"
    exit 1
fi
if (( pl < 0 || pt < 0 || pr >= sw || pb >= sh )); then
    echo "FAIL: the planner leaves the screen"
    exit 1
fi
echo "ok: the planner opens beside the calculator"
SESSION
X_SCREEN=1600x900 x_run_session "$session" "$here/x_session.sh" "$tavik"
