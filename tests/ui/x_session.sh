# Helpers for the tests that drive the program as a user would: under Xvfb
# with a real window manager (openbox), since the offscreen platform has no
# frames and no process of its own. Sourced, not run.

# Prints the first tool of these tests that is not installed.
x_missing_tool() {
    local tool
    for tool in xvfb-run openbox xdotool xwininfo xprop; do
        command -v "$tool" > /dev/null || { echo "$tool"; return; }
    done
}

# Runs the file SESSION with its arguments in a fresh X server, 1024 x 768
# or X_SCREEN (as 1600x900).
x_run_session() {
    xvfb-run -a -s "-screen 0 ${X_SCREEN:-1024x768}x24 -dpi 96" bash "$@"
}

# Starts openbox and waits until it has taken over the screen.
x_start_window_manager() {
    openbox > /dev/null 2>&1 &
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q 'window id' && return
        sleep 0.1
    done
}

# Prints the id of the first visible window whose title matches the regular
# expression, waiting up to 20 s; nothing when none shows.
x_find_window() {
    local id
    for _ in $(seq 200); do
        id=$(xdotool search --onlyvisible --name "$1" 2> /dev/null | head -1)
        [[ -n $id ]] && { echo "$id"; return; }
        sleep 0.1
    done
}

# Opens the main window's context menu and chooses the item of that letter.
x_menu() {
    xdotool mousemove --window "$1" 20 20 click 3
    sleep 0.5
    xdotool key "$2"
}
