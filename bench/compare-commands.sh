#!/usr/bin/env bash
# Compares the dot-plot command of two builds on one pair: TSV and PNG bytes.
#
#   bash bench/compare-commands.sh BUILD_A BUILD_B source.fa query.fa [dotplot options...]
#
# Both run through this checkout's bin/dotplot (TOVRIN_BUILD=BUILD_x), so give
# only options both builds know. Each run is timed (wall, peak RSS, CPU), its
# TSV's forward and reverse totals are summed, and the two TSVs and PNGs are
# compared with cmp; when the TSVs differ, the record pairs whose totals differ
# are listed with their difference. Exit status 0 when both files are identical.
# Outputs stay in .cache/bench/commands-<UTC time>/ (COMPARE_DIR= another folder).
set -euo pipefail
if [ $# -lt 4 ]; then
  sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
fi
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
a=$1 b=$2 src=$3 qry=$4
shift 4
out=${COMPARE_DIR:-$root/.cache/bench/commands-$(date -u +%Y%m%d-%H%M%S)}
mkdir -p "$out"
for side in a b; do
  build=$a
  [ $side = b ] && build=$b
  /usr/bin/time -f '%e %M %U %S' -o "$out/$side.time" env TOVRIN_BUILD="$build" "$root/bin/dotplot" \
    --tsv "$out/$side.tsv" "$@" "$src" "$qry" "$out/$side.png" >"$out/$side.out" 2>"$out/$side.err" \
    || { echo "compare-commands: $build failed: $(tail -2 "$out/$side.err")" >&2; exit 2; }
  read -r wall kb user sys <"$out/$side.time"
  totals=$(awk -F'\t' 'NR > 1 {f += $7; r += $8} END {printf "%d forward, %d reverse, %d cells", f, r, NR - 1}' "$out/$side.tsv")
  echo "$side: $build: $(awk -v w="$wall" -v kb="$kb" -v u="$user" -v s="$sys" 'BEGIN {printf "%.1f s wall, %.1f s CPU, %.0f MB", w, u + s, kb / 1024}'); $totals"
done
status=0
if cmp -s "$out/a.tsv" "$out/b.tsv"; then echo "TSV identical"; else echo "TSV DIFFERENT"; status=1; fi
if cmp -s "$out/a.png" "$out/b.png"; then echo "PNG identical"; else echo "PNG DIFFERENT"; status=1; fi
if [ $status != 0 ]; then
  # Per record pair: forward and reverse totals of each side, where they differ.
  awk -F'\t' 'FNR == 1 {side++; next} {k = $1 "\t" $4; f[side, k] += $7; r[side, k] += $8; keys[k] = 1}
    END {for (k in keys) if (f[1, k] != f[2, k] || r[1, k] != r[2, k])
      printf "  %s: forward %d -> %d (%+d), reverse %d -> %d (%+d)\n", k, f[1, k], f[2, k], f[2, k] - f[1, k],
        r[1, k], r[2, k], r[2, k] - r[1, k]}' "$out/a.tsv" "$out/b.tsv" | sort | head -50
fi
exit $status
