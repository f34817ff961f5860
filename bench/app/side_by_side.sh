# The runs of a benchmark that measures Stashwell beside Debian's CopyQ
# (skipped when it is not installed), shared by peer_bench.sh and
# start_bench.sh. The script sources this file after it defines
#   measure_one PROGRAM BUILD TEXTS HISTORY-FILE
# which measures one program once, on a desktop of its own, and prints its
# figures on one line, then calls
#   side_by_side DEFAULT-TEXTS HEADER ROW-FORMAT MEDIAN-FORMAT "$@"
# with the script's own arguments: BUILD [TEXTS] [RUNS] [HISTORY-FILE].
# Each measurement runs in a process of its own (the script again, with
# --one); RUNS runs (default 3) alternate the programs. ROW-FORMAT prints a
# run's line (the program, the run, the figures, the load average),
# MEDIAN-FORMAT the medians over the runs (the program, "all", the
# figures; "-" where a figure is missing). The measurements' standard error
# goes to ONE_ERRORS (a file it is added to; default: the terminal).
# shellcheck shell=bash

side_by_side() {
    local default_texts=$1 header=$2 row_format=$3 median_format=$4
    shift 4
    if [ "${1:-}" = "--one" ]; then
        shift
        measure_one "$@"
        exit
    fi
    local build texts runs history programs=(stashwell) results run program line load
    build=$(cd "$1" && pwd)
    texts=${2:-$default_texts}
    runs=${3:-3}
    history=${4:-}
    if command -v copyq >/dev/null; then programs+=(copyq); else echo "copyq is not installed: Stashwell alone" >&2; fi
    results=$(mktemp)
    # shellcheck disable=SC2064  # the file's name is known now
    trap "rm -f '$results'" EXIT
    echo "$header"
    for run in $(seq 1 "$runs"); do
        for program in "${programs[@]}"; do
            [ -z "${ONE_ERRORS:-}" ] || echo "== $program, run $run" >>"$ONE_ERRORS"
            line=$(bash "$0" --one "$program" "$build" "$texts" "$([ "$program" = stashwell ] && echo "$history")" \
                2>>"${ONE_ERRORS:-/dev/stderr}") ||
                { echo "$program: run $run failed" >&2; continue; }
            load=$(cut -d' ' -f1-3 /proc/loadavg)
            echo "$program $line" >>"$results"
            # shellcheck disable=SC2059,SC2086  # the format is the caller's; the figures are words
            printf "$row_format" "$program" "$run" $line "$load"
        done
    done
    echo "medians over the runs:"
    for program in "${programs[@]}"; do
        grep "^$program " "$results" | awk -v name="$program" -v format="$median_format" '
            { for (i = 2; i <= NF; i++) v[i, NR] = $i; n = NR; columns = NF }
            function median(col,   a, k, j, t) {
                for (k = 1; k <= n; k++) a[k] = v[col, k]
                if (a[1] == "-") return "-"
                for (k = 1; k <= n; k++) for (j = k + 1; j <= n; j++) if (a[j] + 0 < a[k] + 0) { t = a[k]; a[k] = a[j]; a[j] = t }
                return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
            }
            END {
                if (!n) exit
                line = sprintf("%s\t%s", name, "all")
                for (i = 2; i <= columns; i++) line = line "\t" median(i)
                split(line, f, "\t")
                printf format, f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10], f[11], f[12], \
                    f[13], f[14], f[15], f[16]
            }'
    done
}
