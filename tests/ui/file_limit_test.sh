#!/usr/bin/env bash
# Past a file-size limit (prlimit --fsize) the program lives on: saving the
# memo fails with an error box, memo.txt keeps its bytes, and the window
# still answers. The signal the kernel sends for it would otherwise kill the
# program, unsaved text and all.
# Usage: file_limit_test.sh TAVIK
set -u
here=$(dirname "$(realpath "$0")")
source "$here/x_session.sh"
missing=$(x_missing_tool)
# 77 tells ctest the test was skipped (SKIP_RETURN_CODE), not passed.
[[ -z $missing ]] || { echo "SKIP: $missing is not installed"; exit 77; }
command -v prlimit > /dev/null || { echo "SKIP: prlimit is not installed"; exit 77; }
tavik=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# 3,000 bytes: readable under the limit of 2,000, but not writable.
head -c 3000 /dev/zero | tr '\0' 'x' > "$work/memo.txt"
cp "$work/memo.txt" "$work/memo.before"

cat > "$work/session.sh" << 'SESSION'
source "$1"
tavik=$2
x_start_window_manager
cd "$(dirname "$0")" || exit 1
prlimit --fsize=2000:2000 "$tavik" > /dev/null 2>&1 &
pid=$!
main=$(x_find_window '^爱尔兰表$')
[[ -n $main ]] || { echo "FAIL: no main window"; exit 1; }
sleep 1
x_menu "$main" m
memo=$(x_find_window '^Memo$')
[[ -n $memo ]] || { echo "FAIL: no memo window"; exit 1; }
sleep 0.5
xdotool key ctrl+End
xdotool type yz
xdotool key Tab space # to OK, and press it
box=$(x_find_window '^Tavik$')
status=0
if ! kill -0 "$pid" 2> /dev/null; then
    wait "$pid"
    echo "FAIL: the program ended (status $?) on saving past the limit"
    exit 1
fi
[[ -n $box ]] || { echo "FAIL: no error box"; status=1; }
cmp -s memo.txt memo.before || { echo "FAIL: memo.txt changed"; status=1; }
ls memo.txt.* > /dev/null 2>&1 && { echo "FAIL: a temporary file was left"; status=1; }
xdotool key Return
sleep 0.5
kill -0 "$pid" 2> /dev/null || { echo "FAIL: the program ended after the box"; status=1; }
kill "$pid" 2> /dev/null
(( status == 0 )) && echo "ok: the save failed with an error box and memo.txt kept its bytes"
exit $status
SESSION
x_run_session "$work/session.sh" "$here/x_session.sh" "$tavik"
