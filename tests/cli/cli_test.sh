#!/usr/bin/env bash
# erlangb through the real binary: output, diagnostics and exit status.
# Usage: cli_test.sh ERLANGB GOLDEN_DIR
set -u
erlangb=$1
golden=$2
. "$(dirname "$0")/cli_support.sh"

# The window's figures, bit for bit, with --calculator
expect 0 "10.6320" "" -- traffic --channels 15 --calculator
expect 0 "10.6320${nl}531" "" -- traffic --channels 15 --per-user 0.02 --calculator
expect 0 "4.4611" "" -- traffic --channels=10 --loss=0.01 --calculator
expect 0 "10.6320" "" -- traffic --channels '$F' --calculator
expect 0 "10.63201904296875" "" -- traffic --channels 15 --exact --calculator
expect 0 "3.7920" "" -- traffic --channels 2 --loss 0.6 --calculator
expect 0 "15" "" -- channels --traffic 10 --calculator
expect 0 "15" "" -- channels --users 500 --per-user 0.02 --calculator
expect 0 "61" "" -- channels --traffic 50 --loss 0.02 --calculator
expect 0 "0.0364969" "" -- blocking --channels 15 --traffic 10 --calculator
expect 0 "0.5" "" -- blocking --channels 1 --traffic 1 --exact --calculator
expect 0 "$(cat "$golden/table_1-5.txt")" "" -- table --channels 1-5 --calculator
expect 0 "$(cat "$golden/table_8-12.csv")" "" -- table --channels 8-12 --loss 0.001,0.1,0.5 --csv --calculator
expect 0 "erlangb (Tavik) 0.9" "" -- --version

# The planner's figures (references: tests/reference/planner_reference.py)
expect 0 "10.6327" "" -- traffic --channels 15
expect 0 "8.1080" "" -- traffic --channels 15 --loss 0.01
expect 0 "9.6516" "" -- traffic --channels 17 --loss 0.01
expect 0 "10.6327${nl}531" "" -- traffic --channels 15 --per-user 0.02
expect 0 "15 (14.3004)" "" -- channels --traffic 10
expect 0 "15 (14.3004)" "" -- channels --users 500 --per-user 0.02
expect 0 "15 (14.3004)" "" -- channels --calls 100 --hold 360
expect 0 "15 (14.3004)" "" -- channels --ccs 360
expect 0 "1917 (1916.6357)" "" -- channels --traffic 2000
expect 0 "1029 (1028.8499)" "" -- channels --traffic 1000 --loss 0.01
expect 0 "0.0897575" "" -- blocking --channels 32.4 --traffic 30
expect 0 "0.0364969" "" -- blocking --channels 15 --traffic 10
expect 0 "channels    0.01     0.05${nl}      15  8.1080  10.6327${nl}      16  8.8750  11.5436" "" -- table --channels 15-16 --loss 0.01,0.05
expect 0 "agents         14${nl}P(wait)        0.174132${nl}service level  0.88835${nl}ASA            7.84 s${nl}occupancy      0.714286${nl}scheduled      20" "" -- agents --traffic 10 --hold 180 --answer-time 20 --service-level 0.8 --shrinkage 0.3
expect 0 "agents         14${nl}P(wait)        0.174132${nl}service level  0.88835${nl}ASA            7.84 s${nl}occupancy      0.714286${nl}scheduled      14" "" -- queue --agents 14 --traffic 10 --hold 180 --answer-time 20
expect 0 "channels,blocking,answer${nl}14,0.0568191,${nl}15,0.0364969,*${nl}16,0.0223019," "" -- channels --traffic 10 --around 1 --csv

# JSON: keys and values, read back by Python
expect_json 'j == {"traffic": j["traffic"]} and abs(j["traffic"] - 10.6327232668837543) < 1e-12' -- traffic --channels 15 --json
expect_json 'j["channels"] == 1029 and abs(j["fractional"] - 1028.8498889215) < 1e-6 and j["blocking"] <= 0.01' -- channels --traffic 1000 --loss 0.01 --json
expect_json 'abs(j["blocking"] - 0.0897575125184326) < 1e-15' -- blocking --channels 32.4 --traffic 30 --json
expect_json 'list(j) == ["blocking", "offered_traffic", "lost_traffic"] and j["offered_traffic"] > 35' -- blocking --channels 44 --traffic 35 --retry 0.6 --json
expect_json 'list(j) == ["call_congestion", "time_congestion"] and j["call_congestion"] < j["time_congestion"]' -- blocking --channels 10 --traffic 5 --sources 20 --json
expect_json 'list(j) == ["agents", "wait_probability", "service_level", "asa", "occupancy", "scheduled"] and j["agents"] == 14 and abs(j["wait_probability"] - 0.17413193359504984) < 1e-15 and abs(j["asa"] - 7.835937011777243) < 1e-12' -- queue --agents 14 --traffic 10 --hold 180 --answer-time 20 --json
expect_json 'len(j) == 4 and j[1] == {"channels": 1, "loss": 0.02, "traffic": j[1]["traffic"]}' -- table --channels 1-2 --loss 0.01,0.02 --json
expect_json '[r["answer"] for r in j] == [False, True, False] and [r["agents"] for r in j] == [13, 14, 15]' -- agents --traffic 10 --hold 180 --answer-time 20 --service-level 0.8 --around 1 --json


# Bad usage, bad numbers and inputs out of a model's domain: status 2, nothing on stdout
expect 2 "" "erlangb: --loss: 'x' is not a valid floating point value" -- channels --traffic 10 --loss x
expect 2 "" "erlangb: --loss: 'x' is not a valid floating point value" -- channels --traffic 10 --loss x --calculator
expect 2 "" "erlangb: --channels: '1.5' is not a valid integer value" -- traffic --channels 1.5 --calculator
expect 2 "" "erlangb: missing --channels" -- traffic
expect 2 "" "erlangb: --channels: needs a value" -- traffic --channels
expect 2 "" "erlangb: missing --traffic, or --users with --per-user" -- channels --users 5 --calculator
expect 2 "" "erlangb: give --traffic, or --users with --per-user, not both" -- channels --traffic 1 --users 5 --per-user 1 --calculator
expect 2 "" "erlangb: give one traffic: --traffic, --users with --per-user, --calls or --ccs" -- channels --traffic 1 --ccs 5
expect 2 "" "erlangb: unknown option '--around' for traffic; see 'erlangb traffic --help'" -- traffic --channels 5 --around 2
# An option the question does not use is refused, not ignored
expect 2 "" "erlangb: --hold: not used by this channels question; see 'erlangb channels --help'" -- channels --traffic 10 --hold 180 --period 1800
expect 2 "" "erlangb: --period: not used by this queue question; see 'erlangb queue --help'" -- queue --agents 14 --traffic 10 --hold 180 --answer-time 20 --period 1800
expect 2 "" "erlangb: --exact: not used by this channels question; see 'erlangb channels --help'" -- channels --traffic 10 --around 2 --exact
expect 2 "" "erlangb: give --json or --csv, not both" -- channels --traffic 10 --json --csv
expect 2 "" "erlangb: give --json or --csv, not both" -- table --channels 1-2 --csv --json
# A missing value is not the next option
expect 2 "" "erlangb: --traffic: needs a value" -- channels --traffic --loss 0.01
expect 2 "" "erlangb: --loss: needs a value" -- traffic --channels 5 --loss --json
# Decimal numbers only, hex for counts
expect 2 "" "erlangb: --traffic: '0x10' is not a valid floating point value" -- channels --traffic 0x10
expect 2 "" "erlangb: --traffic: '1e' is not a valid floating point value" -- channels --traffic 1e
expect 2 "" "erlangb: --traffic: '.' is not a valid floating point value" -- channels --traffic .
expect 2 "" "erlangb: --traffic: '0xFFFFFFFF' is not a valid floating point value" -- channels --traffic 0xFFFFFFFF
# Blanks around a number are taken, as in a cell and a window field
expect 0 "18 (17.4450)" "" -- channels --traffic 10 --loss ' 0.01'
expect 2 "" "erlangb: --traffic: '1e309' is too large" -- channels --traffic 1e309
expect 0 "15 (14.3004)" "" -- channels --traffic '10 '
expect 0 "10.6327" "" -- traffic --channels 0x0F
expect 0 "10.6327" "" -- traffic --channels 1.5e1
expect 0 "15 (14.3004)" "" -- channels --traffic .1e2
# Erlang A's own inputs
expect 2 "" "erlangb: --max-abandon: only with --patience, for callers who hang up" -- agents --traffic 10 --hold 180 --answer-time 20 --max-abandon 0.01
expect 2 "" "erlangb: --agents: the agent count must be a whole number" -- queue --agents 14.5 --traffic 10 --hold 180 --answer-time 20 --patience 300
expect 2 "" "erlangb: agents needs a target: --service-level L (with --answer-time W), --asa Q, --max-occupancy O or, with --patience, --max-abandon B" -- agents --traffic 10 --hold 180 --answer-time 20 --patience 300
expect 2 "" "erlangb: --service-level: needs --answer-time beside it" -- agents --traffic 10 --hold 180 --service-level 0.8
expect 2 "" "erlangb: missing --answer-time" -- queue --agents 12 --traffic 10 --hold 180
expect 2 "" "erlangb: --calls: needs --hold beside it" -- channels --calls 300
expect 2 "" "erlangb: --users: needs --per-user beside it" -- channels --users 30
expect 2 "" "erlangb: --per-user: needs --users beside it" -- blocking --channels 3 --per-user 0.1
expect 2 "" "erlangb: --sources: not with --retry: give one" -- channels --traffic 10 --retry 0.5 --sources 20
# ASA-only staffing needs no answer time, and gives no service level
expect 0 "agents         13${nl}P(wait)        0.28527${nl}service level  -${nl}ASA            17.12 s${nl}occupancy      0.769231${nl}scheduled      13" "" -- agents --traffic 10 --hold 180 --asa 25
expect 0 "period 1800 s${nl}interval  calls  hold  traffic  fractional  agents  scheduled  FTE hours  service level   ASA (s)  occupancy  true P(wait)  true ASA (s)  true occupancy  queue at end${nl}   08:00    100   180  10.0000     12.5416      13         13       6.50              -     17.12   0.769231      0.199669         10.30        0.685658          0.89${nl}${nl}totals  calls  FTE hours  peak agents  peak interval  service level  ASA (s)  true service level  true ASA (s)  intervals below target${nl}   all    100       6.50           13          08:00              -    17.12                   -         10.30                       -" "" -- agents --intervals - --asa 25 < <(printf 'interval,calls,hold\n08:00,100,180\n')
expect 0 "period: each row's interval_minutes${nl}interval  calls  hold  traffic  fractional  agents  scheduled  FTE hours  service level   ASA (s)  occupancy  true service level  true P(wait)  true ASA (s)  true occupancy  queue at end${nl}   08:00    100   180  20.0000     25.0000      25         25       6.25       0.880027      7.53        0.8            0.959581     0.0832679          2.27        0.637352          0.60${nl}${nl}totals  calls  FTE hours  peak agents  peak interval  service level  ASA (s)  true service level  true ASA (s)  intervals below target${nl}   all    100       6.25           25          08:00       0.880027     7.53            0.959581          2.27                       0" "" -- agents --intervals - --answer-time 20 --service-level 0.8 --max-occupancy 0.8 < <(printf 'interval,calls,hold,interval_minutes\n08:00,100,180,15\n')
# A period no row takes is null in JSON; a row without its own takes it.
expect_json 'j["period"] is None' -- agents --intervals - --answer-time 20 --service-level 0.8 --json < <(printf 'interval,calls,hold,interval_minutes\n08:00,100,180,15\n')
expect_json 'j["period"] == 1800' -- agents --intervals - --answer-time 20 --service-level 0.8 --json < <(printf 'interval,calls,hold,interval_minutes\n08:00,100,180,15\n08:15,100,180,\n')
# A quoted name's line break is a space in the text table, kept in CSV.
expect 0 "period 1800 s${nl}interval       queue  calls  hold  traffic  fractional  agents  scheduled  FTE hours  service level   ASA (s)  occupancy  true service level  true P(wait)  true ASA (s)  true occupancy  queue at end${nl}   08:00  Sales East    100   180  10.0000     13.0372      14         14       7.00        0.88835      7.84   0.714286            0.923608      0.123867          5.10        0.639869          0.43${nl}${nl}    totals  calls  FTE hours  peak agents  peak interval  service level  ASA (s)  true service level  true ASA (s)  intervals below target${nl}Sales East    100       7.00           14          08:00        0.88835     7.84            0.923608          5.10                       0${nl}all queues    100       7.00           14          08:00        0.88835     7.84            0.923608          5.10                       0" "" -- agents --intervals - --answer-time 20 --service-level 0.8 < <(printf 'queue,interval,calls,hold\n"Sales\nEast",08:00,100,180\n')
expect 0 "interval,queue,calls,hold,traffic,fractional,agents,scheduled,FTE hours,service level,ASA (s),occupancy,true service level,true P(wait),true ASA (s),true occupancy,queue at end${nl}08:00,\"Sales${nl}East\",100,180,10.0000,13.0372,14,14,7.00,0.88835,7.84,0.714286,0.923608,0.123867,5.10,0.639869,0.43${nl}${nl}totals,calls,FTE hours,peak agents,peak interval,service level,ASA (s),true service level,true ASA (s),intervals below target${nl}\"Sales${nl}East\",100,7.00,14,08:00,0.88835,7.84,0.923608,5.10,0${nl}all queues,100,7.00,14,08:00,0.88835,7.84,0.923608,5.10,0" "" -- agents --intervals - --answer-time 20 --service-level 0.8 --csv < <(printf 'queue,interval,calls,hold\n"Sales\nEast",08:00,100,180\n')
# A count of one is singular.
expect 0 "channels  0.01  0.02  0.05${nl}       1     -     -     -${nl}       2     -     -     -${nl}- at 1 channel: with as many channels as sources no call is ever blocked${nl}- above 1 channel: Engset needs at most as many channels as sources" "" -- table --channels 1-2 --sources 1
expect 2 "" "erlangb: --agents: Erlang C needs more agents than erlangs: with 2 erlangs on 1 agent the queue grows without bound" -- queue --agents 1 --traffic 2 --hold 180 --answer-time 20
# Overflow groups and offered traffic: each refusal names its option
expect 2 "" "erlangb: give --overflow-channels n or --loss G" -- overflow --parcel 10:8 --loss 0.01 --overflow-channels 3
expect 2 "" "erlangb: give --parcel N:A (as often as there are parcels), or --mean and --variance, not both" -- overflow --parcel 10:8 --mean 2 --variance 5 --overflow-channels 3
expect 2 "" "erlangb: --method: exact needs the parcels, not --mean and --variance" -- overflow --mean 2 --variance 5 --overflow-channels 3 --method exact
expect 2 "" "erlangb: --method: 'erl' is not ert, rapp, hayward or exact" -- overflow --parcel 10:8 --overflow-channels 3 --method erl
expect 2 "" "erlangb: --variance: the overflow variance must be at least the mean, 2: smooth traffic has no equivalent random group" -- overflow --mean 2 --variance 1 --overflow-channels 3
expect 2 "" "erlangb: --parcel: '10' is not CHANNELS:TRAFFIC" -- overflow --parcel 10 --loss 0.01
expect 2 "" "erlangb: --parcel: the channel count must be a whole number" -- overflow --parcel 10.5:8 --overflow-channels 1 --method exact
expect 2 "" "erlangb: --overflow-channels: the channel count must not be negative" -- overflow --parcel 10:8 --overflow-channels -1
expect 1 "" "erlangb: the exact overflow chain would have 202303101 states, more than the 2000000 it solves" -- overflow --parcel 2000:2000 --parcel 1000:1000 --overflow-channels 100 --method exact
expect 1 "" "erlangb: the exact overflow model takes 1 to 3 parcels, not 4" -- overflow --parcel 1:1 --parcel 1:1 --parcel 1:1 --parcel 1:1 --overflow-channels 1 --method exact
expect 2 "" "erlangb: --carried: the carried traffic must be below the channel count, 10" -- offered --carried 10 --channels 10
expect 2 "" "erlangb: --method: not used by this overflow question; see 'erlangb overflow --help'" -- overflow --channels 10 --traffic 8 --method rapp
# The largest traffic that meets the loss dimensions back to its channels
expect 0 "930.3251268641961" "" -- traffic --channels 1000 --loss 0.001 --exact
expect 0 "1000 (1000.0000)" "" -- channels --traffic 930.3251268641961 --loss 0.001
expect 0 "1001 (1000.0000)" "" -- channels --traffic 930.3251268641962 --loss 0.001
expect 2 "" "erlangb: unknown option '--precise' for traffic; see 'erlangb traffic --help'" -- traffic --channels 5 --precise
expect 2 "" "erlangb: unknown command 'sum'; see 'erlangb --help'" -- sum
expect 2 "" "erlangb: missing command; see 'erlangb --help'" --
expect 2 "" "erlangb: --channels: '5-1' is not a range FROM-TO with 1 <= FROM <= TO" -- table --channels 5-1
# A hexadecimal count is read as written, and meets the limits its decimal
# does: 0x80000000 is 2147483648, 0xFFFFFFFF 4294967295, never negative
too_many_channels="erlangb: --channels: the channel count must be at most 100000000"
too_many_sources="erlangb: --sources: the source count must be at most 100000000"
for count in 0x80000000 2147483648; do
    expect 2 "" "$too_many_channels" -- traffic --channels $count
    expect 2 "" "$too_many_sources" -- traffic --channels 10 --sources $count
    expect 2 "" "$too_many_sources" -- channels --traffic 10 --sources $count
    expect 2 "" "$too_many_channels" -- table --channels $count-$count
    expect 2 "" "$too_many_channels" -- table --channels 1-$count
done
for count in 0xFFFFFFFF 4294967295; do
    expect 0 "1 (0.5702)" "" -- channels --users $count --per-user 1e-12
    expect 0 "1150 (1149.1052)" "" -- channels --calls $count --hold 1e-3
done
expect 0 "channels,0.01${nl}16,8.8750${nl}17,9.6516" "" -- table --channels 0x10-0x11 --loss 0.01 --csv
expect 2 "" "erlangb: --channels: '1.5-3' is not a range FROM-TO with 1 <= FROM <= TO" -- table --channels 1.5-3
# The calculator's own counts stay its 32-bit integers
expect 2 "" "erlangb: --channels: '0x80000000-0x80000001' is not a range FROM-TO with 1 <= FROM <= TO" -- table --channels 0x80000000-0x80000001 --calculator
expect 2 "" "erlangb: --retry: the retry fraction must be at least 0 and below 1" -- channels --traffic 10 --retry 1
expect 2 "" "erlangb: --sources: Engset needs at most as many channels as sources" -- blocking --channels 12 --traffic 5 --sources 10
expect 2 "" "erlangb: --service-level: the service-level target must be between 0 and 1" -- agents --traffic 10 --hold 180 --answer-time 20 --service-level 1
expect 2 "" "erlangb: --agents: Erlang C needs more agents than erlangs: with 10 erlangs on 10 agents the queue grows without bound" -- queue --agents 10 --traffic 10 --hold 180 --answer-time 20
expect 2 "" "erlangb: --retry: not with --calculator, which takes the window's inputs only" -- channels --traffic 10 --retry 0.5 --calculator
expect 2 "" "erlangb: --channels: the channel count must be positive: no channel blocks every call" -- traffic --channels 0
# Inputs the calculator refuses
expect 2 "" "erlangb: 信道数应>=1" -- traffic --channels 0 --calculator
expect 2 "" "erlangb: 呼损率应<=0.5" -- traffic --channels 5 --loss 0.9 --calculator
# Computation errors: status 1, nothing on stdout
expect 1 "" "erlangb: Floating point overflow" -- traffic --channels 1475 --calculator
expect 1 "" "erlangb: Floating point division by zero" -- traffic --channels 15 --per-user 0 --calculator
expect 1 "" "erlangb: Floating point overflow" -- channels --traffic 5 --loss -0.1 --calculator
expect 1 "" "erlangb: 1475 channels at loss 0.05: Floating point overflow" -- table --channels 1470-1476 --calculator
expect 1 "" "erlangb: the target needs more than 100000000 channels" -- channels --traffic 99900000 --loss 1e-300

# Output that cannot be written is a failure: a full disk, a closed stdout, a
# pipe whose reader is gone (with SIGPIPE ignored, as some shells leave it)
expect_failed_write() {
    local how=$1 want=$2
    shift 2
    local err rc
    case $how in
    full) err=$("$erlangb" "$@" 2>&1 >/dev/full); rc=$? ;;
    closed) err=$("$erlangb" "$@" 2>&1 >&-); rc=$? ;;
    pipe)
        err=$(python3 - "$erlangb" "$@" <<'PY'
import os, signal, subprocess, sys
r, w = os.pipe()
os.close(r)
p = subprocess.run(sys.argv[1:], stdout=w, stderr=subprocess.PIPE,
                   preexec_fn=lambda: signal.signal(signal.SIGPIPE, signal.SIG_IGN))
sys.stdout.write(p.stderr.decode())
sys.exit(p.returncode)
PY
        )
        rc=$?
        ;;
    esac
    if [[ $rc != 1 || $err != "$want" ]]; then
        echo "FAIL: erlangb $* to a $how stdout: status $rc, stderr '$err' (want '$want')"
        failures=$((failures + 1))
    else
        passed=$((passed + 1))
    fi
}
expect_failed_write full "erlangb: write error: No space left on device" channels --traffic 10
# Several buffers of output, not the whole range: an emulated MPFR build
# takes minutes over 1474 rows.
expect_failed_write full "erlangb: write error: No space left on device" table --channels 1-400 --calculator
expect_failed_write closed "erlangb: write error: Bad file descriptor" channels --traffic 10
expect_failed_write pipe "erlangb: write error: Broken pipe" channels --traffic 10
# A table is written as it is computed: a reader gone after its first block
# ends the table there, not after its 10^8 rows
expect_failed_write pipe "erlangb: write error: Broken pipe" table --channels 1-100000000 --loss 0.01 --csv
# Its first rows reach a reader that stops there, in bounded memory: the
# whole table would take hours and gigabytes (no limit under the sanitizers
# or an emulator, which need more address space than any)
stream=$( (if [[ -z ${TAVIK_SANITIZED:-}${TAVIK_EMULATED:-} ]]; then ulimit -v 200000; fi
    "$erlangb" table --channels 1-100000000 --loss 0.01 --csv | head -n 3) 2>&1 )
if [[ $stream != $'channels,0.01\n1,0.0101\n2,0.1526' ]]; then
    echo "FAIL: erlangb table's first rows through a pipe: '$stream'"
    failures=$((failures + 1))
else
    passed=$((passed + 1))
fi
# A file-size limit fails the write (EFBIG) rather than killing the program
# with SIGXFSZ
fsize_dir=$(mktemp -d)
fsize_err=$( (ulimit -f 1; "$erlangb" table --channels 1-1000 > "$fsize_dir/out") 2>&1; echo "status $?" )
rm -rf "$fsize_dir"
if [[ $fsize_err != $'erlangb: write error: File too large\nstatus 1' ]]; then
    echo "FAIL: erlangb past the file-size limit: '$fsize_err'"
    failures=$((failures + 1))
else
    passed=$((passed + 1))
fi

# Help goes to stdout with status 0
for command in "" channels traffic blocking table agents queue patience; do
    if ! "$erlangb" $command --help | grep -q '^Usage: erlangb'; then
        echo "FAIL: erlangb $command --help"
        failures=$((failures + 1))
    else
        passed=$((passed + 1))
    fi
done

finish
