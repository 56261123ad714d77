#!/usr/bin/env bash
# bench/run's table, on figures whose ratios are known: the tools that
# measure (hyperfine, valgrind) and build (cmake, gcc) are stand-ins on PATH
# that give each command a set time and count of instructions, so every
# ratio of the table is known beforehand. Each is the command's figure over
# the baseline's (minimal C), the baseline's own 1.00. $1 is the source tree.
# shellcheck source=checks.sh
source "$(dirname "$0")/checks.sh"

# bench/run in a tree of its own, with programs that write a figure and end;
# no cross compiler is named, so no Windows row.
tree=$WORK/tree
mkdir -p "$tree/bench" "$tree/scripts" "$tree/cmake" "$tree/build/native" "$tree/build/unhardened"
cp "$root/bench/run" "$root/bench/minimal.c" "$tree/bench/"
cp "$root/scripts/packages.sh" "$tree/scripts/"
echo 'set(CMAKE_CXX_COMPILER no-such-cross-compiler)' >"$tree/cmake/mingw-i686.cmake"
program='#!/bin/sh\nprintf " 1" >zof\n'
for built in native unhardened; do
    printf "$program" >"$tree/build/$built/physmem"
    chmod +x "$tree/build/$built/physmem"
done

stand_ins=$WORK/bin
mkdir "$stand_ins"
stand_in() {  # NAME BODY
    printf '#!/bin/bash\n%s\n' "$2" >"$stand_ins/$1"
    chmod +x "$stand_ins/$1"
}
stand_in dpkg-query 'printf "install ok installed"'
stand_in cmake 'exit 0'
stand_in gcc "while ((\$# > 0)); do [[ \$1 == -o ]] && { printf '$program' >\"\$2\"; chmod +x \"\$2\"; }; shift; done"
# The figures, by command: the baseline, physmem, physmem without hardening,
# and every other command (the peers). A failing run (hyperfine -i,
# valgrind --log-file) is physmem's failed write.
figures='
# The environment the measured commands get, but what bash sets itself.
env | grep -vE "^(PWD|SHLVL|_)=" | sort >>"'"$WORK/environments"'"
figure() {  # COMMAND... : its median in seconds and its instructions
    case "$*" in
        */minimal) echo 0.000400 100000 ;;
        */unhardened/physmem) echo 0.000800 150000 ;;
        */native/physmem) echo 0.000600 125000 ;;
        *) echo 0.002000 500000 ;;
    esac
}'
stand_in hyperfine "$figures"'
csv="" names=() commands=() failing=0
while (($# > 0)); do
    case $1 in
        --export-csv) csv=$2; shift ;;
        --command-name) names+=("$2"); shift ;;
        --runs | --warmup) shift ;;
        -i) failing=1 ;;
        -*) ;;
        *) commands+=("$1") ;;
    esac
    shift
done
echo "command,mean,stddev,median,user,system,min,max" >"$csv"
for i in "${!commands[@]}"; do
    read -r median _ <<<"$(figure "${commands[$i]}")"
    ((failing)) && median=0.001200
    echo "${names[$i]:-${commands[$i]}},$median,0,$median,0,0,$median,$median" >>"$csv"
done'
stand_in valgrind "$figures"'
log=""
while [[ $1 == -* ]]; do
    [[ $1 == --log-file=* ]] && log=${1#--log-file=}
    shift
done
read -r _ count <<<"$(figure "$@")"
if [[ -n $log ]]; then echo "==1== Collected : 300000" >"$log"; else echo "==1== Collected : $count" >&2; fi'

set +e
PATH=$stand_ins:$PATH BENCH_TEST_NOISE=x DISPLAY=:9 timeout 120 bash "$tree/bench/run" --quick >"$WORK/table" 2>"$WORK/err"
status=$?
set -e
[[ "$status" == 0 ]] || fail "bench/run: status $status: $(cat "$WORK/err")"

# The columns by their heads: each ratio follows the figure it is of.
row() {  # NAME: the row of that command, its cells one a line
    awk -F' *[|] *' -v name="$1" '$2 == name { for (i = 3; i < NF; i++) print $i }' "$WORK/table"
}
heads=$(row command)
expect_row() {  # NAME "WALL WALL-RATIO INSTRUCTIONS INSTRUCTIONS-RATIO"
    local cells
    cells=$(row "$1" | paste -sd' ' | cut -d' ' -f1-4)
    [[ "$cells" == "$2" ]] || fail "the row of $1: got [$cells], expected [$2]"
}
[[ "$(paste -sd'|' <<<"$heads" | cut -d'|' -f1-4)" == 'median wall (ms)|ratio|instructions|ratio' ]] ||
    fail "the table's heads: [$(paste -sd'|' <<<"$heads")]"
expect_row "minimal C (baseline)" "0.400 1.00 100000 1.00"
expect_row "physmem" "0.600 1.50 125000 1.25"
expect_row "physmem without hardening" "0.800 2.00 150000 1.50"
expect_row "failed write, no display" "1.200 3.00 300000 3.00"

# Every measuring run, whatever the caller's environment held, gives its
# commands the same three variables and nothing else.
expect_eq "the environments of the measured commands" "$(sort -u "$WORK/environments")" \
    "HOME=/root
PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
TERM=dumb"

((failures == 0)) || cat "$WORK/table" >&2
finish
