#!/usr/bin/env bash
# Out of memory ends erlangb as a failure with its message, not an abort.
# Skipped under the sanitizers (TAVIK_SANITIZED): AddressSanitizer needs more
# address space than any such limit leaves; and under an emulator
# (TAVIK_EMULATED), where the limit bounds the emulator along with erlangb.
# Usage: cli_oom_test.sh ERLANGB
set -u
erlangb=$1
if [[ -n ${TAVIK_SANITIZED:-} ]]; then
    echo "SKIP: a sanitizer build cannot run under an address-space limit"
    exit 77 # ctest's SKIP_RETURN_CODE
fi
if [[ -n ${TAVIK_EMULATED:-} ]]; then
    echo "SKIP: an emulated build cannot run under an address-space limit"
    exit 77
fi
# A table holds one block of rows at a time: 25,000 loss columns make that
# block larger than the limit.
losses=$(printf '0.1,%.0s' {1..24999})0.1
got=$( (ulimit -v 400000; "$erlangb" table --channels 1-100000 --loss "$losses" 2>&1 >/dev/null); echo "status $?" )
if [[ $got != $'erlangb: out of memory\nstatus 1' ]]; then
    echo "FAIL: erlangb out of memory: '$got'"
    exit 1
fi
# Too little room for a second thread: the table is made on one.
want=$("$erlangb" table --channels 1-1474 | cksum)
for limit in 8000 10000 12000; do
    got=$( (ulimit -v $limit; "$erlangb" table --channels 1-1474 | cksum; echo "status ${PIPESTATUS[0]}") 2>&1 )
    # Below some limit the program cannot even load: that is the loader's failure, not ours.
    if [[ $got == *"error while loading shared libraries"* ]]; then
        continue
    fi
    if [[ $got != "$want"$'\nstatus 0' && $got != $'erlangb: out of memory\n'*$'\nstatus 1' ]]; then
        echo "FAIL: erlangb table under a $limit KiB limit: '$got'"
        exit 1
    fi
done
# The same for a batch's blocks: its rows are staffed on one thread.
day=$'interval,calls,hold\n08:00,100,180\n08:30,50,200\n'
want=$(printf '%s' "$day" | "$erlangb" agents --intervals - --answer-time 20 --service-level 0.8 --csv | cksum)
for limit in 8000 10000 12000; do
    got=$( (ulimit -v $limit; printf '%s' "$day" | "$erlangb" agents --intervals - --answer-time 20 \
        --service-level 0.8 --csv | cksum; echo "status ${PIPESTATUS[1]}") 2>&1 )
    if [[ $got == *"error while loading shared libraries"* ]]; then
        continue
    fi
    if [[ $got != "$want"$'\nstatus 0' && $got != $'erlangb: out of memory\n'*$'\nstatus 1' ]]; then
        echo "FAIL: erlangb agents --intervals under a $limit KiB limit: '$got'"
        exit 1
    fi
done
echo "ok: erlangb out of memory ends with its message and status 1, and a table or a batch without a second thread is whole"
