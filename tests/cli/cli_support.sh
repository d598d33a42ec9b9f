# The checks of erlangb's scripts: each compares a run's status, stdout and
# stderr with literal bytes and counts it passed or failed. Sourced after
# erlangb and golden are set.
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

# expect_json CHECK -- ARGS...: the JSON output, read back by Python, meets CHECK
expect_json() {
    local check=$1
    shift 2
    local out
    if ! out=$("$erlangb" "$@" 2>&1) || ! python3 -c "import json,sys; j=json.loads(sys.argv[1]); assert $check, j" "$out"; then
        echo "FAIL: erlangb $* --json check: $check"
        echo "  output '$out'"
        failures=$((failures + 1))
    else
        passed=$((passed + 1))
    fi
}

# The counts, and the status of the whole script.
finish() {
    rm -f /tmp/erlangb_err.$$
    echo "$passed passed, $failures failed"
    [[ $failures == 0 ]]
}
