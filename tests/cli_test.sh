#!/usr/bin/env bash
# erlangb through the real binary: output, diagnostics and exit status.
# Usage: cli_test.sh ERLANGB GOLDEN_DIR
set -u
erlangb=$1
golden=$2
failures=0
passed=0

# expect STATUS STDOUT STDERR -- ARGS...
expect() {
    local status=$1 stdout=$2 stderr=$3
    shift 4
    local out err rc
    out=$("$erlangb" "$@" 2>/tmp/erlangb_err.$$)
    rc=$?
    err=$(cat /tmp/erlangb_err.$$)
    if [[ $rc != "$status" || $out != "$stdout" || $err != "$stderr" ]]; then
        echo "FAIL: erlangb $*"
        echo "  status $rc (want $status)"
        echo "  stdout '$out' (want '$stdout')"
        echo "  stderr '$err' (want '$stderr')"
        failures=$((failures + 1))
    else
        passed=$((passed + 1))
    fi
}

nl=$'\n'
# Main paths
expect 0 "10.6320" "" -- traffic --channels 15
expect 0 "10.6320${nl}531" "" -- traffic --channels 15 --per-user 0.02
expect 0 "4.4611" "" -- traffic --channels=10 --loss=0.01
expect 0 "10.6320" "" -- traffic --channels '$F'
expect 0 "10.63201904296875" "" -- traffic --channels 15 --exact
expect 0 "10.6327" "" -- traffic --channels 15 --precise
expect 0 "8.1080" "" -- traffic --channels 15 --loss 0.01 --precise
expect 0 "9.6516" "" -- traffic --channels 17 --loss 0.01 --precise
expect 0 "channels    0.01     0.05${nl}      15  8.1080  10.6327${nl}      16  8.8750  11.5436" "" -- table --channels 15-16 --loss 0.01,0.05 --precise
expect 0 "3.7920" "" -- traffic --channels 2 --loss 0.6
expect 0 "15" "" -- channels --traffic 10
expect 0 "15" "" -- channels --users 500 --per-user 0.02
expect 0 "61" "" -- channels --traffic 50 --loss 0.02
expect 0 "0.0364969" "" -- blocking --channels 15 --traffic 10
expect 0 "0.5" "" -- blocking --channels 1 --traffic 1 --exact
expect 0 "$(cat "$golden/table_1-5.txt")" "" -- table --channels 1-5
expect 0 "$(cat "$golden/table_8-12.csv")" "" -- table --channels 8-12 --loss 0.001,0.1,0.5 --csv
expect 0 "erlangb (Tavik) 0.9" "" -- --version

# Bad usage and bad numbers: status 2, nothing on stdout
expect 2 "" "erlangb: --loss: 'x' is not a valid floating point value" -- channels --traffic 10 --loss x
expect 2 "" "erlangb: --channels: '1.5' is not a valid integer value" -- traffic --channels 1.5
expect 2 "" "erlangb: missing --channels" -- traffic
expect 2 "" "erlangb: --channels: needs a value" -- traffic --channels
expect 2 "" "erlangb: missing --traffic, or --users with --per-user" -- channels --users 5
expect 2 "" "erlangb: give --traffic, or --users with --per-user, not both" -- channels --traffic 1 --users 5 --per-user 1
expect 2 "" "erlangb: unknown option '--csv' for traffic; see 'erlangb traffic --help'" -- traffic --channels 5 --csv
expect 2 "" "erlangb: unknown command 'sum'; see 'erlangb --help'" -- sum
expect 2 "" "erlangb: missing command; see 'erlangb --help'" --
expect 2 "" "erlangb: --channels: '5-1' is not a range FROM-TO with 1 <= FROM <= TO" -- table --channels 5-1
expect 2 "" "erlangb: --precise: the loss must lie strictly between 0 and 1" -- traffic --channels 5 --loss 1 --precise
# Inputs the calculator refuses
expect 2 "" "erlangb: 信道数应>=1" -- traffic --channels 0
expect 2 "" "erlangb: 呼损率应<=0.5" -- traffic --channels 5 --loss 0.9
# Computation errors: status 1, nothing on stdout
expect 1 "" "erlangb: Floating point overflow" -- traffic --channels 1475
expect 1 "" "erlangb: Floating point division by zero" -- traffic --channels 15 --per-user 0
expect 1 "" "erlangb: Floating point overflow" -- channels --traffic 5 --loss -0.1
expect 1 "" "erlangb: 1475 channels at loss 0.05: Floating point overflow" -- table --channels 1470-1476

# Help goes to stdout with status 0
for command in "" channels traffic blocking table; do
    if ! "$erlangb" $command --help | grep -q '^Usage: erlangb'; then
        echo "FAIL: erlangb $command --help"
        failures=$((failures + 1))
    else
        passed=$((passed + 1))
    fi
done

rm -f /tmp/erlangb_err.$$
echo "$passed passed, $failures failed"
[[ $failures == 0 ]]
