#!/usr/bin/env bash
# erlangb's input files through the real binary: interval and batch files
# from files, pipes and FIFOs, their faults and limits, and the plans made
# of them.
# Usage: cli_files_test.sh ERLANGB GOLDEN_DIR
set -u
erlangb=$1
golden=$2
. "$(dirname "$0")/cli_support.sh"

# Interval batches
batch=$(mktemp -d)
printf 'interval,calls,hold\n08:00,100,180\n08:30,0,180\n09:00,200,180\n' > "$batch/good.csv"
printf 'interval,calls,hold\r\n08:00,100,180\r\n08:30,many,180\r\n09:00,200,-5\r\n' > "$batch/bad.csv"
expect 0 "interval,calls,hold,traffic,fractional,agents,scheduled,FTE hours,service level,ASA (s),occupancy,true service level,true P(wait),true ASA (s),true occupancy,queue at end${nl}08:00,100,180,10.0000,13.0372,14,14,7.00,0.88835,7.84,0.714286,0.923608,0.123867,5.10,0.639869,0.43${nl}08:30,0,180,0.0000,0.0000,0,0,0.00,1,0.00,0,0,1,-,-,10.42${nl}09:00,200,180,20.0000,23.8998,24,24,12.00,0.808882,13.41,0.833333,0.86848,0.220366,8.44,0.787746,1.40${nl}${nl}totals,calls,FTE hours,peak agents,peak interval,service level,ASA (s),true service level,true ASA (s),intervals below target${nl}all,300,19.00,24,09:00,0.835371,11.55,0.886856,7.33,0" "" -- agents --intervals "$batch/good.csv" --answer-time 20 --service-level 0.8 --csv
expect 2 "" "erlangb: $batch/bad.csv:3: column calls: 'many' is not a valid floating point value${nl}erlangb: $batch/bad.csv:4: column hold: '-5' is not a time above 0 and up to 10^7 seconds" -- agents --intervals "$batch/bad.csv" --answer-time 20 --service-level 0.8
# Interval files as spreadsheets write them; faults with the file's line and
# column, the first 20 only; the file's own errors with the system's reason.
expect 0 "interval,calls,hold,traffic,fractional,agents,scheduled,FTE hours,service level,ASA (s),occupancy,true service level,true P(wait),true ASA (s),true occupancy,queue at end${nl}08:00,100.5,180,10.0500,13.0928,14,14,7.00,0.884288,8.18,0.717857,0.920954,0.127547,5.31,0.642943,0.45${nl}${nl}totals,calls,FTE hours,peak agents,peak interval,service level,ASA (s),true service level,true ASA (s),intervals below target${nl}all,100.5,7.00,14,08:00,0.884288,8.18,0.920954,5.31,0" "" -- agents --intervals - --answer-time 20 --service-level 0.8 --csv < <(printf '\xef\xbb\xbfInterval;Volume;AHT\r"08:00";100,5;180\r')
expect 2 "" "erlangb: stdin:2: column calls: '1e12' calls of 180 s in 1800 s are 1e+11 erlangs, more than the 10^8 a queue takes" -- agents --intervals - --answer-time 20 --service-level 0.8 < <(printf 'interval,calls,hold\n08:00,1e12,180\n')
expect 2 "" "$(for i in $(seq 2 21); do echo "erlangb: stdin:$i: column calls: 'bad' is not a valid floating point value"; done)${nl}erlangb: … and 99980 more rows" -- agents --intervals - --answer-time 20 --service-level 0.8 < <(echo interval,calls,hold; yes x,bad,180 | head -100000)
# A row no count can staff keeps its place without figures; the rest are
# staffed, and the batch fails at its end with the row's line.
expect 1 "interval,calls,hold,traffic,fractional,agents,scheduled,FTE hours,service level,ASA (s),occupancy,true service level,true P(wait),true ASA (s),true occupancy,queue at end${nl}08:00,100,180,10.0000,26.5084,27,27,13.50,0.999994,0.00,0.37037,0.999996,4.31e-06,0.00,0.333335,0.00${nl}08:30,999999990,180,99999999.0000,-,-,-,-,-,-,-,-,-,-,-,-${nl}${nl}totals,calls,FTE hours,peak agents,peak interval,service level,ASA (s),true service level,true ASA (s),intervals below target${nl}all,100,13.50,27,08:00,0.999994,0.00,0.999996,0.00,0" "erlangb: stdin:3: the service-level target cannot be met with up to 100000000 agents${nl}erlangb: rows not staffed: 1 (the totals leave them out)" -- agents --intervals - --answer-time 1 --service-level 0.99999 --csv < <(printf 'interval,calls,hold\n08:00,100,180\n08:30,999999990,180\n')
expect 2 "" "erlangb: $golden: Is a directory" -- agents --intervals "$golden" --answer-time 20 --service-level 0.8
expect 2 "" "erlangb: $golden/none.csv: No such file or directory" -- agents --intervals "$golden/none.csv" --answer-time 20 --service-level 0.8
# stdin closed for erlangb itself, not for the substitution around it
closed=$("$erlangb" agents --intervals - --answer-time 20 --service-level 0.8 2>&1 0<&-)
if [[ $? == 2 && $closed == "erlangb: stdin: Bad file descriptor" ]]; then
    passed=$((passed + 1))
else
    echo "FAIL: a closed stdin: '$closed'"
    failures=$((failures + 1))
fi
# --batch reads as --intervals does: the system's reasons, a closed stdin,
# a file another user may not read (as uid 65534 when root).
expect 2 "" "erlangb: $golden: Is a directory" -- channels --batch "$golden"
closed=$("$erlangb" channels --batch - 2>&1 0<&-)
if [[ $? == 2 && $closed == "erlangb: stdin: Bad file descriptor" ]]; then
    passed=$((passed + 1))
else
    echo "FAIL: --batch with a closed stdin: '$closed'"
    failures=$((failures + 1))
fi
printf 'traffic\n10\n' > "$batch/private.csv"
chmod 600 "$batch/private.csv"
if [[ $(id -u) == 0 ]] && command -v setpriv >/dev/null; then
    chmod 755 "$batch"
    denied=$(setpriv --reuid 65534 --regid 65534 --clear-groups "$erlangb" channels --batch "$batch/private.csv" 2>&1)
    if [[ $? == 2 && $denied == "erlangb: $batch/private.csv: Permission denied" ]]; then
        passed=$((passed + 1))
    else
        echo "FAIL: --batch of a file uid 65534 may not read: '$denied'"
        failures=$((failures + 1))
    fi
else
    echo "note: not root: the unreadable --batch file is not tried"
fi
# An interval file from a pipe, /dev/stdin, a process substitution or a
# named FIFO is read once: every row is staffed, never an empty plan.
good_csv="interval,calls,hold,traffic,fractional,agents,scheduled,FTE hours,service level,ASA (s),occupancy,true service level,true P(wait),true ASA (s),true occupancy,queue at end${nl}08:00,100,180,10.0000,13.0372,14,14,7.00,0.88835,7.84,0.714286,0.923608,0.123867,5.10,0.639869,0.43${nl}08:30,0,180,0.0000,0.0000,0,0,0.00,1,0.00,0,0,1,-,-,10.42${nl}09:00,200,180,20.0000,23.8998,24,24,12.00,0.808882,13.41,0.833333,0.86848,0.220366,8.44,0.787746,1.40${nl}${nl}totals,calls,FTE hours,peak agents,peak interval,service level,ASA (s),true service level,true ASA (s),intervals below target${nl}all,300,19.00,24,09:00,0.835371,11.55,0.886856,7.33,0"
expect 0 "$good_csv" "" -- agents --intervals /dev/stdin --answer-time 20 --service-level 0.8 --csv < <(cat "$batch/good.csv")
expect 0 "$good_csv" "" -- agents --intervals <(cat "$batch/good.csv") --answer-time 20 --service-level 0.8 --csv
piped=$(cat "$batch/good.csv" | timeout 60 "$erlangb" agents --intervals /dev/stdin --answer-time 20 --service-level 0.8 --csv 2>&1)
if [[ $? == 0 && $piped == "$good_csv" ]]; then
    passed=$((passed + 1))
else
    echo "FAIL: cat good.csv | erlangb agents --intervals /dev/stdin: '$piped'"
    failures=$((failures + 1))
fi
mkfifo "$batch/fifo"
cat "$batch/good.csv" > "$batch/fifo" &
fifo=$(timeout 60 "$erlangb" agents --intervals "$batch/fifo" --answer-time 20 --service-level 0.8 --csv 2>&1)
fifo_status=$?
kill $! 2> /dev/null
wait $! 2> /dev/null
if [[ $fifo_status == 0 && $fifo == "$good_csv" ]]; then
    passed=$((passed + 1))
else
    echo "FAIL: a named FIFO (status $fifo_status): '$fifo'"
    failures=$((failures + 1))
fi
# A --batch file from a pipe, /dev/stdin, a process substitution or a named
# FIFO is read once too: checked and answered, as from the file itself.
# More rows than one block, so that the answers take a second reading.
{ echo traffic,loss; for i in $(seq 2 5001); do echo 10,0.01; done; } > "$batch/questions.csv"
batch_out="line,traffic,loss,channels,fractional,blocking,error$(for i in $(seq 2 5001); do printf '\n%d,10,0.01,18,17.4450,0.00714244,' "$i"; done)"
expect 0 "$batch_out" "" -- channels --batch "$batch/questions.csv" --csv
expect 0 "$batch_out" "" -- channels --batch /dev/stdin --csv < <(cat "$batch/questions.csv")
expect 0 "$batch_out" "" -- channels --batch <(cat "$batch/questions.csv") --csv
piped=$(cat "$batch/questions.csv" | timeout 60 "$erlangb" channels --batch /dev/stdin --csv 2>&1)
if [[ $? == 0 && $piped == "$batch_out" ]]; then
    passed=$((passed + 1))
else
    echo "FAIL: cat questions.csv | erlangb channels --batch /dev/stdin: '${piped:0:200}'"
    failures=$((failures + 1))
fi
mkfifo "$batch/batch_fifo"
cat "$batch/questions.csv" > "$batch/batch_fifo" &
fifo=$(timeout 60 "$erlangb" channels --batch "$batch/batch_fifo" --csv 2>&1)
fifo_status=$?
kill $! 2> /dev/null
wait $! 2> /dev/null
if [[ $fifo_status == 0 && $fifo == "$batch_out" ]]; then
    passed=$((passed + 1))
else
    echo "FAIL: --batch from a named FIFO (status $fifo_status): '${fifo:0:200}'"
    failures=$((failures + 1))
fi
# A header alone does nothing, and says so: never an empty success.
expect 2 "" "erlangb: stdin: no rows below the header" -- channels --batch - < <(printf 'traffic,loss\n# none\n')
expect 2 "" "erlangb: stdin: no rows below the header" -- agents --intervals - --answer-time 20 --service-level 0.8 < <(printf 'interval,calls,hold\n')
# A file above the limit is refused from its size: a sparse one, never read.
truncate -s 67108865 "$batch/sparse.csv"
expect 2 "" "erlangb: $batch/sparse.csv: larger than 67108864 bytes" -- channels --batch "$batch/sparse.csv"
truncate -s 268435457 "$batch/sparse.csv"
expect 2 "" "erlangb: $batch/sparse.csv: larger than 268435456 bytes" -- agents --intervals "$batch/sparse.csv" --answer-time 20 --service-level 0.8
rm "$batch/sparse.csv"
# Input echoed in a message is shown escaped: a NUL, a terminal's escape.
expect 2 "" "erlangb: stdin:2: column traffic: '1\\x00x' is not a valid floating point value" -- channels --batch - < <(printf 'traffic\n1\0x\n')
expect 2 "" "erlangb: --traffic: '\\x1B[31m' is not a valid floating point value" -- channels --traffic $'\e[31m'
expect 2 "" "erlangb: unknown option '--\\xFF' for channels; see 'erlangb channels --help'" -- channels $'--\xff' 1
# The limits of a day, the window's too: 256 MiB from a pipe, 1000 queues.
expect 2 "" "erlangb: stdin: larger than 268435456 bytes" -- agents --intervals - --answer-time 20 --service-level 0.8 < <(echo interval,calls,hold; head -c 268435456 /dev/zero | tr '\0' '#')
expect 2 "" "erlangb: stdin:1002: column queue: more than 1000 queues" -- agents --intervals - --answer-time 20 --service-level 0.8 < <(echo queue,interval,calls,hold; for i in $(seq 1 1001); do echo "q$i,08:00,1,180"; done)
# The window's day saves these bytes for the same day (planner_day_window_test).
printf 'queue,interval,calls,aht\nA,09:00,100,180\nA,09:30,0,180\nB,09:00,50,240\nB,09:30,80,240\n' > "$batch/small.csv"
expect 0 "interval,queue,calls,hold,traffic,fractional,agents,scheduled,FTE hours,service level,ASA (s),occupancy,true service level,true P(wait),true ASA (s),true occupancy,queue at end${nl}09:00,A,100,180,10.0000,13.0372,14,20,10.00,0.88835,7.84,0.714286,0.923608,0.123867,5.10,0.639869,0.43${nl}09:30,A,0,180,0.0000,0.0000,0,0,0.00,1,0.00,0,0,1,-,-,10.42${nl}09:00,B,50,240,6.6667,9.3904,10,15,7.50,0.86776,12.57,0.666667,0.917473,0.112584,7.20,0.573687,0.33${nl}09:30,B,80,240,10.6667,13.9346,14,20,10.00,0.807089,18.34,0.761905,0.860387,0.191997,11.90,0.719905,0.75${nl}${nl}totals,calls,FTE hours,peak agents,peak interval,service level,ASA (s),true service level,true ASA (s),intervals below target${nl}A,100,10.00,14,09:00,0.88835,7.84,0.923608,5.10,0${nl}B,130,17.50,14,09:30,0.830424,16.12,0.882343,10.09,0${nl}all queues,230,27.50,24,09:00,0.855609,12.52,0.900285,7.92,0" "" -- agents --intervals "$batch/small.csv" --answer-time 20 --service-level 0.8 --shrinkage 0.3 --csv
# Two queues, a closed interval, totals per queue and for the file: the
# file's peak is the interval's agents over both queues (14 + 12 at 08:00).
printf 'queue,interval,calls,aht,open\nSales,08:00,100,180,1\n"Support, 2nd",08:00,50,300,1\nSales,08:30,120,180,1\n"Support, 2nd",08:30,0,300,0\n' > "$batch/queues.csv"
expect 0 "interval,queue,calls,hold,traffic,fractional,agents,scheduled,FTE hours,service level,ASA (s),occupancy,true service level,true P(wait),true ASA (s),true occupancy,queue at end${nl}08:00,Sales,100,180,10.0000,13.0372,14,14,7.00,0.88835,7.84,0.714286,0.923608,0.123867,5.10,0.639869,0.43${nl}08:00,\"Support, 2nd\",50,300,8.3333,11.3872,12,12,6.00,0.862189,14.40,0.694444,0.927498,0.096424,6.69,0.574721,0.35${nl}08:30,Sales,120,180,12.0000,15.2470,16,16,8.00,0.868831,9.21,0.75,0.885503,0.182989,7.77,0.736356,0.61${nl}08:30,\"Support, 2nd\",0,300,0.0000,0.0000,0,0,0.00,-,-,-,-,-,-,-,-${nl}${nl}totals,calls,FTE hours,peak agents,peak interval,service level,ASA (s),true service level,true ASA (s),intervals below target${nl}Sales,220,15.00,16,08:30,0.877703,8.58,0.902823,6.56,0${nl}\"Support, 2nd\",50,6.00,12,08:00,0.862189,14.40,0.927498,6.69,0${nl}all queues,270,21.00,26,08:00,0.87483,9.66,0.907393,6.58,0" "" -- agents --intervals "$batch/queues.csv" --answer-time 20 --service-level 0.8 --csv
expect_json 'list(j) == ["period", "intervals", "totals"] and list(j["intervals"][0]) == ["interval", "queue", "calls", "hold", "traffic", "fractional_agents", "agents", "scheduled", "fte_hours", "service_level", "asa", "occupancy", "dynamic_service_level", "dynamic_wait_probability", "dynamic_asa", "dynamic_occupancy", "queue_at_end"] and j["intervals"][3]["service_level"] is None and list(j["totals"]) == ["calls", "fte_hours", "peak_agents", "peak_interval", "service_level", "asa", "dynamic_service_level", "dynamic_asa", "intervals_below_target", "queues"] and list(j["totals"]["queues"]) == ["Sales", "Support, 2nd"] and j["totals"]["peak_agents"] == 26' -- agents --intervals "$batch/queues.csv" --answer-time 20 --service-level 0.8 --json
# Names in no UTF-8 are read as GB18030, or with U+FFFD; the output is UTF-8.
expect_json 'j["intervals"][0]["interval"] == "\ufffd08:00" and j["intervals"][1]["interval"] == "\u4f60\u597d" and j["intervals"][0]["agents"] == 14' -- agents --intervals - --answer-time 20 --service-level 0.8 --json < <(printf 'interval,calls,hold\n\xff08:00,100,180\n\xc4\xe3\xba\xc3,100,180\n')
expect_json 'j["period"] == 1800 and len(j["intervals"]) == 3 and j["intervals"][0]["interval"] == "08:00" and j["intervals"][0]["agents"] == 14' -- agents --intervals - --answer-time 20 --service-level 0.8 --json < "$batch/good.csv"
# A file without a target column needs one among the options
expect 2 "" "erlangb: agents needs a target: --service-level L (with --answer-time W), --asa Q, --max-occupancy O or, with --patience, --max-abandon B, or a column service_level or asa" -- agents --intervals "$batch/good.csv"
# An interval's own patience is said with its file and line
expect 2 "" "erlangb: $golden/cli/bad_patience.csv:3: column patience: the patience must be from 0.0001 to 10000000000 handling times" -- agents --intervals "$golden/cli/bad_patience.csv" --answer-time 20 --service-level 0.8
expect 2 "" "erlangb: stdin:2: column patience: '5 min' is not a valid floating point value${nl}erlangb: stdin:3: column patience: '-1' is not a time above 0 and up to 10^7 seconds" -- agents --intervals - --answer-time 20 --service-level 0.8 < <(printf 'interval,calls,hold,patience\n08:00,100,180,5 min\n08:30,100,180,-1\n')
expect 2 "" "erlangb: --max-abandon: only with --patience or a column patience, for callers who hang up" -- agents --intervals "$golden/cli/intervals.csv" --answer-time 20 --max-abandon 0.05

rm -rf "$batch"
finish
