#!/usr/bin/env bash
# erlangb's output, byte for byte, against committed golden files.
# Usage: cli_golden_test.sh ERLANGB CASES_DIR [--update] [NAME...]
#
# CASES_DIR/cases.txt has a case a line: NAME<TAB>STATUS<TAB>ARGUMENTS, the
# arguments split at spaces; blank lines and lines starting with # are skipped.
# CASES_DIR/NAME.out holds the exact stdout expected; where NAME.err is
# there, the exact stderr too, and where NAME.in is there, it is the stdin
# (else /dev/null). The program runs in CASES_DIR, so a case may name a
# file there. Names given run those cases
# only. --update rewrites their .out files (all without names) from the
# program (and .err files, written for cases that have stderr and remove
# none); check every changed file by hand before committing it.
#
# Figures printed in full, and doubles to their last digit, come from the
# planner's long double, whose width is the machine's: with
# TAVIK_GOLDEN_VARIANT=V (quad, dd for double-double, or pair where a pair
# of doubles stands in for a long double that is double) in the environment, NAME.V.out stands in
# for NAME.out where it is there, and --update writes it only where the
# output differs from NAME.out.
set -u
erlangb=$1
dir=$2
shift 2
update=0
if [[ ${1:-} == --update ]]; then
    update=1
    shift
fi
only=("$@")
variant=${TAVIK_GOLDEN_VARIANT:-}

skip=77
if [[ ! -x $erlangb ]]; then
    echo "erlangb not found at '$erlangb'"
    exit $skip
fi
for tool in cmp diff; do
    if ! command -v $tool >/dev/null; then
        echo "$tool is not installed"
        exit $skip
    fi
done
erlangb=$(cd "$(dirname "$erlangb")" && pwd)/$(basename "$erlangb")
cd "$dir" || exit 1

wanted() {
    local name
    [[ ${#only[@]} == 0 ]] && return 0
    for name in "${only[@]}"; do
        [[ $name == "$1" ]] && return 0
    done
    return 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
failed=0
declare -A seen
number=0
while IFS= read -r line || [[ -n $line ]]; do
    number=$((number + 1))
    [[ -z $line || $line == \#* ]] && continue
    IFS=$'\t' read -r name status arguments <<<"$line"
    if [[ -z $name || ! $status =~ ^[0-9]+$ || -z ${arguments:-} ]]; then
        echo "FAIL: cases.txt:$number: not NAME<TAB>STATUS<TAB>ARGUMENTS: '$line'"
        failed=$((failed + 1))
        continue
    fi
    if [[ -n ${seen[$name]:-} ]]; then
        echo "FAIL: cases.txt:$number: case $name given twice"
        failed=$((failed + 1))
        continue
    fi
    seen[$name]=1
    wanted "$name" || continue
    read -r -a args <<<"$arguments"
    input=/dev/null
    [[ -f $name.in ]] && input=$name.in
    "$erlangb" "${args[@]}" >"$work/out" 2>"$work/err" <"$input"
    rc=$?
    expected=$name.out
    [[ -n $variant && -f $name.$variant.out ]] && expected=$name.$variant.out
    if [[ $update == 1 && -n $variant ]]; then
        if cmp -s "$name.out" "$work/out"; then
            rm -f "$name.$variant.out"
        else
            cp "$work/out" "$name.$variant.out"
        fi
        continue
    elif [[ $update == 1 ]]; then
        cp "$work/out" "$name.out"
        if [[ -s $work/err || -f $name.err ]]; then
            cp "$work/err" "$name.err"
        fi
        [[ $rc != "$status" ]] && echo "note: $name exits $rc, cases.txt says $status"
        continue
    fi
    if [[ ! -f $name.out ]]; then
        echo "FAIL: $name: no $name.out (erlangb $arguments)"
        failed=$((failed + 1))
    elif [[ $rc != "$status" ]] || ! cmp -s "$expected" "$work/out" ||
        { [[ -f $name.err ]] && ! cmp -s "$name.err" "$work/err"; }; then
        echo "FAIL: $name: erlangb $arguments"
        echo "  status $rc (want $status)"
        sed 's/^/  stderr: /' "$work/err"
        diff -u --label "$expected" --label "stdout" "$expected" "$work/out"
        [[ -f $name.err ]] && diff -u --label "$name.err" --label "stderr" "$name.err" "$work/err"
        failed=$((failed + 1))
    else
        passed=$((passed + 1))
    fi
done <cases.txt

for name in "${only[@]}"; do
    if [[ -z ${seen[$name]:-} ]]; then
        echo "FAIL: $name: no case of that name in cases.txt"
        failed=$((failed + 1))
    fi
done
if [[ $update == 1 ]]; then
    echo "updated; check every changed .out file before committing it"
    exit 0
fi
# An expected output without its case would go unnoticed.
for file in *.out *.err *.in; do
    [[ -e $file ]] || continue
    stem=${file%.*}
    stem=${stem%.quad}
    stem=${stem%.dd}
    stem=${stem%.pair}
    if [[ -z ${seen[$stem]:-} ]]; then
        echo "FAIL: $file: no case of that name in cases.txt"
        failed=$((failed + 1))
    fi
done
echo "$passed passed, $failed failed"
[[ $failed == 0 ]]
