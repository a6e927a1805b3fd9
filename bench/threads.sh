#!/usr/bin/env bash
# bin/dotplot on one pair at several thread counts, interleaved round by round:
#
#   bash bench/threads.sh SOURCE QUERY [dotplot options...]
#
# Each round runs every count of THREADS once, in turn, timed by /usr/bin/time
# (wall, peak RSS, CPU = user + system). The table gives the medians, the speed-up
# of each count over the first (wall and CPU), the plan line of each count, each
# run's closing line (the CPU of building indexes and of comparing, and that of the
# busiest thread: their ratio is the speed-up the work allows on free cores), and
# whether every run wrote the same TSV and PNG bytes (it must).
#
# Environment:
#   THREADS="1 2"   thread counts (--threads)
#   RUNS=3          rounds
#   MEMORY=         --memory for every run (default: the command's own)
#   TOVRIN_BENCH_BUILD=dir   build folder (default build-bench; built Release when it
#                   has no library or classes)
# Raw measurements, plan lines and the first run's outputs stay in
# .cache/bench/threads-<UTC time>/ (never committed).
set -euo pipefail
if [ $# -lt 2 ]; then
  sed -n '2,21p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
fi
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
src=$1 qry=$2
shift 2
THREADS=${THREADS:-"1 2"}
RUNS=${RUNS:-3}
MEMORY=${MEMORY:-}
build=${TOVRIN_BENCH_BUILD:-$root/build-bench}
raw=$root/.cache/bench/threads-$(date -u +%Y%m%d-%H%M%S)
mkdir -p "$raw"
say() { echo "threads: $*" >&2; }

command -v /usr/bin/time >/dev/null || { say "GNU time is missing (apt-get install time)"; exit 1; }
if [ ! -f "$build/libTovrin.so" ] || [ ! -f "$build/java/classes/tovrin/cli/DotPlot.class" ]; then
  say "building $build (Release)"
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >"$raw/configure.log" 2>&1 \
    || { cat "$raw/configure.log" >&2; exit 1; }
  cmake --build "$build" -j "$(nproc)" --target Tovrin java_classes >"$raw/build.log" 2>&1 \
    || { tail -30 "$raw/build.log" >&2; exit 1; }
fi

mem=()
[ -n "$MEMORY" ] && mem=(--memory "$MEMORY")
results=$raw/results.tsv   # threads round wall_s peak_kb cpu_s
: >"$results"
same=yes
before=$(cut -d' ' -f1-3 /proc/loadavg)
for ((r = 1; r <= RUNS; ++r)); do
  for n in $THREADS; do
    say "round $r of $RUNS, --threads $n"
    out=$raw/t$n.$r
    if ! /usr/bin/time -f '%e %M %U %S' -o "$out.time" env TOVRIN_BUILD="$build" "$root/bin/dotplot" --verbose \
      --threads "$n" "${mem[@]}" --tsv "$out.tsv" "$@" "$src" "$qry" "$out.png" >"$out.out" 2>"$out.err"; then
      say "--threads $n failed: $(tail -3 "$out.err" | tr '\n' ' ')"
      exit 1
    fi
    grep -a '^dotplot: plan:' "$out.out" >"$out.plan" || true
    grep -a '^dotplot: computed' "$out.out" >"$out.computed" || true
    grep -a '^dotplot: ' "$out.out" | grep -av '^dotplot: plan:\|^dotplot: computed' >"$out.result" || true
    rm -f "$out.out"
    tail -1 "$out.time" | awk -v n="$n" -v r="$r" '{printf "%s\t%s\t%s\t%s\t%.2f\n", n, r, $1, $2, $3 + $4}' >>"$results"
    first=$raw/first
    if [ ! -f "$first.tsv" ]; then
      mv "$out.tsv" "$first.tsv"
      mv "$out.png" "$first.png"
    else
      cmp -s "$first.tsv" "$out.tsv" && cmp -s "$first.png" "$out.png" || same=no
      [ $same = yes ] && rm -f "$out.tsv" "$out.png"
    fi
  done
done
after=$(cut -d' ' -f1-3 /proc/loadavg)

median() { sort -g | awk '{v[NR] = $1} END {if (NR == 0) print "nan"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
col() { awk -F'\t' -v n="$1" -v c="$2" '$1 == n {print $c}' "$results" | median; }
{
  echo "bin/dotplot threads, $(date -u '+%Y-%m-%d %H:%M') UTC, $(nproc) cores, load average before/after: $before / $after"
  echo "pair: $src vs $qry; options: $* ${mem[*]}; medians of $RUNS interleaved rounds"
  printf '  %-8s %8s %8s %9s %9s %9s\n' threads "wall s" "CPU s" "peak MB" "speed-up" "(CPU)"
  base=""
  for n in $THREADS; do
    w=$(col "$n" 3) c=$(col "$n" 5) kb=$(col "$n" 4)
    [ -z "$base" ] && base="$w $c"
    awk -v n="$n" -v w="$w" -v c="$c" -v kb="$kb" -v b="$base" 'BEGIN {
      split(b, x, " "); printf "  %-8s %8.1f %8.1f %9.0f %8.2fx %8.2fx\n", n, w, c, kb / 1024, x[1] / w, x[2] / c }'
  done
  for n in $THREADS; do echo "  plan, --threads $n: $(sed 's/^dotplot: plan: //' "$raw/t$n.1.plan")"; done
  for ((r = 1; r <= RUNS; ++r)); do
    for n in $THREADS; do echo "  round $r, --threads $n: $(sed 's/^dotplot: //' "$raw/t$n.$r.computed")"; done
  done
  echo "  result: $(cat "$raw/t${THREADS%% *}.1.result")"
  echo "  output (TSV and PNG bytes): $([ $same = yes ] && echo "identical in every run" || echo "DIFFERENT between runs")"
} | tee "$raw/report.txt"
[ $same = yes ]
