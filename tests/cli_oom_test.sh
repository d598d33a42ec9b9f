#!/usr/bin/env bash
# Out of memory ends erlangb as a failure with its message, not an abort.
# Skipped under the sanitizers (TAVIK_SANITIZED): AddressSanitizer needs more
# address space than any such limit leaves.
# Usage: cli_oom_test.sh ERLANGB
set -u
erlangb=$1
if [[ -n ${TAVIK_SANITIZED:-} ]]; then
    echo "SKIP: a sanitizer build cannot run under an address-space limit"
    exit 77 # ctest's SKIP_RETURN_CODE
fi
got=$( (ulimit -v 400000; "$erlangb" table --channels 1-2000000000 2>&1 >/dev/null); echo "status $?" )
if [[ $got != $'erlangb: out of memory\nstatus 1' ]]; then
    echo "FAIL: erlangb out of memory: '$got'"
    exit 1
fi
echo "ok: erlangb out of memory ends with its message and status 1"
