#!/usr/bin/env bash
# The About box and the message boxes centre their outer frame, title bar
# included, on the screen: a real window manager (openbox) under Xvfb, since
# the offscreen platform draws no frames.
# Usage: frame_test.sh TAVIK
set -u
tavik=$(realpath "$1")
for tool in xvfb-run openbox xdotool xwininfo xprop; do
    if ! command -v "$tool" > /dev/null; then
        echo "SKIP: $tool is not installed"
        exit 0
    fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat > "$work/session.sh" << 'SESSION'
#!/usr/bin/env bash
tavik=$(realpath "$1")
openbox > /dev/null 2>&1 &
for _ in $(seq 100); do # until the window manager has taken over
    xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q 'window id' && break
    sleep 0.1
done
cd "$(dirname "$0")" && "$tavik" > /dev/null 2>&1 &
for _ in $(seq 200); do
    main=$(xdotool search --name '^爱尔兰表$' 2> /dev/null | head -1)
    [[ -n $main ]] && break
    sleep 0.1
done
[[ -n $main ]] || { echo "no main window"; exit 1; }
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
find_window() {
    local name=$1 id
    for _ in $(seq 200); do
        id=$(xdotool search --onlyvisible --name "$name" 2> /dev/null | head -1)
        [[ -n $id ]] && { echo "$id"; return; }
        sleep 0.1
    done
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

xdotool mousemove --window "$main" 20 20 click 3
sleep 0.5
xdotool key a
about=$(find_window '^About$')
[[ -n $about ]] && check "About box" "$about" || { echo "FAIL: no About box"; status=1; }
xdotool key Return
sleep 0.5

# The input error box: letters in the traffic field, then 查信道数
xdotool windowfocus --sync "$main" 2> /dev/null
xdotool key alt+e
sleep 0.3
xdotool type x
xdotool key alt+r
box=$(find_window '^Tavik$')
[[ -n $box ]] && check "message box" "$box" || { echo "FAIL: no message box"; status=1; }
xdotool key Return
exit $status
SESSION
chmod +x "$work/session.sh"
xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" "$work/session.sh" "$tavik"
