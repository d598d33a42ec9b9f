#!/usr/bin/env bash
# The About box and the message boxes centre their outer frame, title bar
# included, on the screen.
# Usage: frame_test.sh TAVIK
set -u
here=$(dirname "$(realpath "$0")")
source "$here/x_session.sh"
missing=$(x_missing_tool)
# 77 tells ctest the test was skipped (SKIP_RETURN_CODE), not passed.
[[ -z $missing ]] || { echo "SKIP: $missing is not installed"; exit 77; }
tavik=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat > "$work/session.sh" << 'SESSION'
source "$1"
tavik=$2
x_start_window_manager
cd "$(dirname "$0")" && "$tavik" > /dev/null 2>&1 &
main=$(x_find_window '^爱尔兰表$')
[[ -n $main ]] || { echo "FAIL: no main window"; exit 1; }
sleep 1

# The outer frame's centre of a window: its client rectangle grown by the
# frame extents the window manager reports.
centre() {
    local id=$1 x y w h
    x=$(xwininfo -id "$id" | awk '/Absolute upper-left X/ {print $4}')
    y=$(xwininfo -id "$id" | awk '/Absolute upper-left Y/ {print $4}')
    w=$(xwininfo -id "$id" | awk '/Width:/ {print $2}')
    h=$(xwininfo -id "$id" | awk '/Height:/ {print $2}')
    read -r l r t b <<< "$(xprop -id "$id" _NET_FRAME_EXTENTS | grep "=" | sed 's/.*= //; s/,//g')"
    l=${l:-0} r=${r:-0} t=${t:-0} b=${b:-0}
    echo "$((x - l + (w + l + r) / 2)) $((y - t + (h + t + b) / 2)) frame $t"
}

status=0
# Every framed sighting over 1.5 s must be centred: a frame that first shows
# off-centre and is moved later fails too.
check() {
    local what=$1 id=$2 got seen=0 bad=""
    for _ in $(seq 15); do
        got=$(centre "$id")
        read -r cx cy _ top <<< "$got"
        if (( top >= 1 )); then
            seen=1
            if (( cx < 511 || cx > 513 || cy < 383 || cy > 385 )); then
                bad=${bad:-"$cx,$cy"}
            fi
        fi
        sleep 0.1
    done
    if (( !seen )); then
        echo "FAIL: $what never got a frame"
        status=1
    elif [[ -n $bad ]]; then
        echo "FAIL: $what frame centred at $bad, not 512,384"
        status=1
    else
        echo "ok: $what frame centred at $cx,$cy"
    fi
}

x_menu "$main" a
about=$(x_find_window '^About$')
[[ -n $about ]] && check "About box" "$about" || { echo "FAIL: no About box"; status=1; }
xdotool key Return
sleep 0.5

# The input error box: letters in the traffic field, then 查信道数
xdotool windowfocus --sync "$main" 2> /dev/null
xdotool key alt+e
sleep 0.3
xdotool type x
xdotool key alt+r
box=$(x_find_window '^Tavik$')
[[ -n $box ]] && check "message box" "$box" || { echo "FAIL: no message box"; status=1; }
xdotool key Return
exit $status
SESSION
x_run_session "$work/session.sh" "$here/x_session.sh" "$tavik"
