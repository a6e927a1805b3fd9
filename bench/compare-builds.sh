#!/usr/bin/env bash
# Compares the whole-plot pixels and the console output of two builds on one
# pair, sampled and thinned:
#
#   bash bench/compare-builds.sh BUILD_A BUILD_B source.fa query.fa [driver options...]
#
# BUILD_A and BUILD_B are build folders (or copies of one) holding
# bench/bench_engine_path; driver options (--k N, --step N, --scale N) go to
# both runs (--per-record too). Each run dumps every non-empty pixel (--dump) and keeps the
# library's standard output (every line the engine writes: comparison, echo,
# statistics and binning lines); both are compared with cmp, and the driver's
# phase times and hit counts are printed side by side. Exit status 0 when
# every dump and output is identical, 1 otherwise.
# Dumps and logs stay in .cache/bench/compare-<UTC time>/ (COMPARE_DIR= another folder).
set -euo pipefail
if [ $# -lt 4 ]; then
  sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
fi
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
a=$1 b=$2 src=$3 qry=$4
shift 4
out=${COMPARE_DIR:-$root/.cache/bench/compare-$(date -u +%Y%m%d-%H%M%S)}
mkdir -p "$out"
for build in "$a" "$b"; do
  [ -x "$build/bench/bench_engine_path" ] || { echo "compare-builds: no $build/bench/bench_engine_path" >&2; exit 2; }
done

status=0
for mode in sampled thinned; do
  flag=()
  [ "$mode" = thinned ] && flag=(--thinned)
  for side in a b; do
    build=$a
    [ "$side" = b ] && build=$b
    /usr/bin/env time -f '%e %M' -o "$out/$mode.$side.time" \
      "$build/bench/bench_engine_path" "${flag[@]}" "$@" --dump "$out/$mode.$side.pixels" "$src" "$qry" \
      >"$out/$mode.$side.out" 2>"$out/$mode.$side.err" || { echo "compare-builds: $mode run of $build failed:" >&2; tail -3 "$out/$mode.$side.err" >&2; exit 1; }
  done
  field() { awk -v n="$2" '$1==n {$1=""; sub(/^ /,""); print; exit}' "$out/$mode.$1.err"; }
  if cmp -s "$out/$mode.a.pixels" "$out/$mode.b.pixels"; then
    verdict="identical"
  else
    verdict="DIFFERENT ($(cmp "$out/$mode.a.pixels" "$out/$mode.b.pixels" 2>&1 | head -1))"
    status=1
  fi
  if cmp -s "$out/$mode.a.out" "$out/$mode.b.out"; then
    console="identical"
  else
    console="DIFFERENT ($(cmp "$out/$mode.a.out" "$out/$mode.b.out" 2>&1 | head -1))"
    status=1
  fi
  echo "$mode: $(wc -l < "$out/$mode.a.pixels") non-empty pixels, $verdict; console output ($(wc -l < "$out/$mode.a.out") lines) $console"
  printf '  %-10s %12s %12s %10s %10s %10s\n' build "fwd hits" "rev hits" "engine s" "wall s" "peak MB"
  for side in a b; do
    read -r wall kb < "$out/$mode.$side.time"
    read -r fh rh <<< "$(field "$side" hits)"
    printf '  %-10s %12s %12s %10s %10s %10.1f\n' "$side" "$fh" "$rh" "$(field "$side" t_engine)" "$wall" "$(awk -v k="$kb" 'BEGIN {print k/1024}')"
  done
done
echo "a = $a, b = $b; dumps and logs in $out"
exit $status
