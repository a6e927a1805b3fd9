#!/usr/bin/env bash
# The performance run: libTovrin's engine path against the tools users pick
# instead, on one bacterial genome pair, plus a scaling run over larger sources,
# and (opt-in) two series of simulated pairs: repeat-rich chromosomes (SERIES=chrom)
# and human-like whole genomes (SERIES=human).
#
#   bash bench/run.sh
#   SERIES=chrom bash bench/run.sh      # the chromosome series alone (about 20 minutes)
#   SERIES=human HUMAN_SIZES=0.25G bash bench/run.sh   # one stage of the human-like series
#
# Fetches the genomes, installs the peers (emboss, mummer, minimap2) and GNU
# time if missing, builds a Release tree (build-bench), then runs every tool
# RUNS times, interleaved round by round, and prints medians of wall time and
# peak RSS (from /usr/bin/time) with the engine's own phase times.
#
# Environment:
#   SERIES="pair scaling"   what to run, any of: pair (the bacterial pair and its
#                    targets), scaling (the scaling series), chrom (the chromosome series),
#                    human (the human-like genome series)
#   RUNS=5           rounds of the fast tools (median of these)
#   DOTTUP_RUNS=1    rounds that include EMBOSS dottup (~90 s and ~8 GB a run); 0 skips it
#   SCALING=1        0 drops scaling from SERIES
#   SCALING_MBP="1 5 10 100"   source sizes of the scaling series, in Mbp
#   SCALING_RUNS=3   runs per scaling size (median)
#   PEERS="minimap2 mummer dottup"   the peers to run
#   PROFILE=1        also profile the driver, sampled and thinned, with callgrind
#                    (installs valgrind if missing; a few minutes); with chrom, also
#                    perf record -e cpu-clock of the driver on the smallest chromosome pair
#   CHROM_MBP="20 100 250"  sizes of the chromosome pairs, in Mbp
#   CHROM_RUNS=1     runs per chromosome pair and tool (median)
#   CHROM_SEED=1     simulator seed
#   CHROM_LIMIT_GB=16  address-space limit (prlimit --as) of every run of the series, so
#                    that a run that does not fit fails cleanly instead of swallowing the machine
#   CHROM_JAVA_LIMIT_GB=24  the same for bin/dotplot: the JVM reserves about 8.5 GB of
#                    address space (heap, class space, code cache) that it never touches
#   CHROM_TOOLS="native native_thinned java minimap2"   the runs of the series
#   NICE=10          niceness of the series runs (the machine may be shared)
#   HUMAN_SIZES="0.25G 1G 3.1G"  sizes of the human-like pairs (bench_simulate_human SIZE);
#                    the series may run in stages, one size at a time
#   HUMAN_SEED=1     simulator seed; a pair already in .cache/bench/human from the same
#                    seed and simulator sources is kept
#   HUMAN_TOOLS="dotplot minimap2"   the runs of the human series
#   HUMAN_MM2_THREADS="1 2"          minimap2 -x asm5 -t N runs, each capped at
#   HUMAN_TIMEOUT=45m                (timeout; reported as "not finished")
#   HUMAN_RSS_LIMIT_GB=(RAM - 2)     a run whose resident memory (with its children)
#                    passes this is stopped and reported as "did not fit"; no address-space limit
#   SOURCE=, QUERY=  another pair (default NTUH-K2044.fa, first two records, vs Klebs_Kp1084.fa)
#   TOVRIN_BENCH_BUILD=dir   build folder (default build-bench)
# Results: the table on standard output, and a copy with every raw measurement
# under .cache/bench/ (never committed).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
RUNS=${RUNS:-5}
DOTTUP_RUNS=${DOTTUP_RUNS:-1}
SCALING=${SCALING:-1}
SERIES=" ${SERIES:-pair scaling} "
[ "$SCALING" = 1 ] || SERIES=${SERIES/ scaling / }
CHROM_MBP=${CHROM_MBP:-"20 100 250"}
CHROM_RUNS=${CHROM_RUNS:-1}
CHROM_SEED=${CHROM_SEED:-1}
CHROM_LIMIT_GB=${CHROM_LIMIT_GB:-16}
CHROM_JAVA_LIMIT_GB=${CHROM_JAVA_LIMIT_GB:-$((CHROM_LIMIT_GB + 8))}
CHROM_TOOLS=" ${CHROM_TOOLS:-native native_thinned java minimap2} "
NICE=${NICE:-10}
HUMAN_SIZES=${HUMAN_SIZES:-"0.25G 1G 3.1G"}
HUMAN_SEED=${HUMAN_SEED:-1}
HUMAN_TOOLS=" ${HUMAN_TOOLS:-dotplot minimap2} "
HUMAN_MM2_THREADS=${HUMAN_MM2_THREADS:-"1 2"}
HUMAN_TIMEOUT=${HUMAN_TIMEOUT:-45m}
HUMAN_RSS_LIMIT_GB=${HUMAN_RSS_LIMIT_GB:-$(awk '$1=="MemTotal:" {printf "%d", $2/1048576 - 2}' /proc/meminfo)}
SCALING_MBP=${SCALING_MBP:-"1 5 10 100"}
SCALING_RUNS=${SCALING_RUNS:-3}
PEERS=" ${PEERS:-minimap2 mummer dottup} "
PROFILE=${PROFILE:-0}
build=${TOVRIN_BENCH_BUILD:-$root/build-bench}
data=$root/.cache/genomes
work=$root/.cache/bench
SOURCE=${SOURCE:-$data/NTUH-K2044.fa}
QUERY=${QUERY:-$data/Klebs_Kp1084.fa}

say() { echo "bench: $*" >&2; }

# --- set-up -------------------------------------------------------------------
bash scripts/setup.sh
need=()
for p in minimap2:minimap2 mummer:mummer emboss:dottup time:/usr/bin/time; do
  command -v "${p#*:}" >/dev/null 2>&1 || need+=("${p%%:*}")
done
if [ ${#need[@]} -gt 0 ]; then
  say "installing ${need[*]}"
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO=sudo
  apt-cache show "${need[0]}" >/dev/null 2>&1 || $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi
bash scripts/fetch-data.sh >/dev/null

# --- build (Release) ----------------------------------------------------------
targets=(bench_engine_path bench_make_scaling_data bench_simulate_repeats bench_simulate_human Tovrin java_classes)
mkdir -p "$work"
# A build folder configured from another source folder is started afresh.
cached=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt" 2>/dev/null || true)
[ -z "$cached" ] || [ "$cached" = "$root" ] || rm -rf "$build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTOVRIN_DATA_DIR="$data" >"$work/configure.log" 2>&1 \
  || { cat "$work/configure.log" >&2; exit 1; }
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}" >"$work/build.log" 2>&1 || { tail -30 "$work/build.log" >&2; exit 1; }
driver=$build/bench/bench_engine_path

# --- measurement helpers ------------------------------------------------------
stamp=$(date -u +%Y%m%d-%H%M%S)
raw=$work/raw-$stamp
mkdir -p "$raw"
results=$raw/results.tsv   # tool round wall_s peak_kb cpu_s
: > "$results"

# measure NAME ROUND CMD...: wall time, peak RSS and CPU time (user + system) of
# one run; stdout of the
# tool is discarded, its stderr kept in $raw/NAME.ROUND.err.
measure() {
  local name=$1 round=$2; shift 2
  local t=$raw/$name.$round.time
  if ! /usr/bin/time -f '%e %M %U %S' -o "$t" "$@" >/dev/null 2>"$raw/$name.$round.err"; then
    say "$name failed (round $round): $(tail -3 "$raw/$name.$round.err" | tr '\n' ' ')"
    return 0
  fi
  tail -1 "$t" | awk -v n="$name" -v r="$round" '{printf "%s\t%s\t%s\t%s\t%.2f\n", n, r, $1, $2, $3 + $4}' >> "$results"
}

median() { sort -g | awk '{v[NR]=$1} END {if (NR==0) print "nan"; else if (NR%2) print v[(NR+1)/2]; else print (v[NR/2]+v[NR/2+1])/2}'; }
col_median() { # tool column(3=wall,4=kb,5=cpu)
  awk -F'\t' -v t="$1" -v c="$2" '$1==t {print $c}' "$results" | median
}
# Median of one figure the driver printed ("name value" lines on its stderr).
phase_median() { # tool name
  cat "$raw/$1".*.err 2>/dev/null | awk -v n="$2" '$1==n {print $2}' | median
}
driver_field() { # tool name: the first run's value (same in every run)
  awk -v n="$2" '$1==n {$1=""; sub(/^ /,""); print; exit}' "$raw/$1.1.err"
}

# --- the pair, interleaved rounds ---------------------------------------------
report=$raw/report.txt
if [[ $SERIES == *" pair "* ]]; then
  png=$raw/plot.png
  load_before=$(cut -d' ' -f1-3 /proc/loadavg)
  [[ $PEERS == *" dottup "* ]] || DOTTUP_RUNS=0
  say "pair: $(basename "$SOURCE") vs $(basename "$QUERY"); $RUNS rounds (dottup in $DOTTUP_RUNS); load average $load_before"
  for r in $(seq 1 "$RUNS"); do
    say "round $r of $RUNS"
    measure native "$r" "$driver" "$SOURCE" "$QUERY"
    [[ $PEERS == *" minimap2 "* ]] && measure minimap2 "$r" minimap2 -x asm5 -t 1 "$SOURCE" "$QUERY"
    measure native_thinned "$r" "$driver" --thinned "$SOURCE" "$QUERY"
    measure java "$r" env TOVRIN_BUILD="$build" bash bin/dotplot "$SOURCE" "$QUERY" "$png"
    [[ $PEERS == *" mummer "* ]] && measure mummer "$r" mummer -maxmatch -b -c -l 32 "$SOURCE" "$QUERY"
    measure java_thinned "$r" env TOVRIN_BUILD="$build" bash bin/dotplot --thinned "$SOURCE" "$QUERY" "$png"
    if [[ $PEERS == *" dottup "* ]] && [ "$r" -le "$DOTTUP_RUNS" ]; then
      measure dottup "$r" dottup -asequence "$SOURCE" -bsequence "$QUERY" -wordsize 32 \
        -graph png -goutfile "$raw/dottup" -auto
    fi
  done
  load_after=$(cut -d' ' -f1-3 /proc/loadavg)

  # --- the table ----------------------------------------------------------------
  {
    ns=$(col_median native 3); ts=$(col_median native_thinned 3)
    echo "libTovrin bench, $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, load average before/after: $load_before / $load_after"
    echo "pair: $(basename "$SOURCE") (first two records, $(driver_field native source_bases) bases) vs $(basename "$QUERY") ($(driver_field native query_bases) bases)"
    echo "k=$(driver_field native k), step $(driver_field native step), scale $(driver_field native scale) bases per pixel, window $(driver_field native window | tr ' ' 'x') pixels read back"
    echo "medians of $RUNS interleaved runs (dottup: $DOTTUP_RUNS)"
    echo
    echo "Native engine path, phases (median seconds, wall and CPU, measured inside the driver):"
    printf '  %-26s %10s %10s %10s %10s\n' phase "sampled" "(CPU)" "thinned" "(CPU)"
    for p in scan:"FASTA summary (scale)" read_source:ReadSource read_queries:ReadQueries compare:Compare \
             stats:ComputeStats init_pixels:InitPixels readback:"GetIntensity2 x all px" delete:delete engine:"engine total (no summary)"; do
      printf '  %-26s %10.3f %10.3f %10.3f %10.3f\n' "${p#*:}" "$(phase_median native "t_${p%%:*}")" "$(phase_median native "c_${p%%:*}")" \
        "$(phase_median native_thinned "t_${p%%:*}")" "$(phase_median native_thinned "c_${p%%:*}")"
    done
    printf '  %-26s %21s %21s\n' "indexed positions" "$(driver_field native indexed_positions)" "$(driver_field native_thinned indexed_positions)"
    printf '  %-26s %21s %21s\n' "index bytes/position" "$(driver_field native index_bytes_per_position)" "$(driver_field native_thinned index_bytes_per_position)"
    printf '  %-26s %21s %21s\n' "  (heap growth/position)" "$(driver_field native index_heap_bytes_per_position)" "$(driver_field native_thinned index_heap_bytes_per_position)"
    printf '  %-26s %21s %21s\n' "forward, reverse hits" "$(driver_field native hits | tr ' ' ',')" "$(driver_field native_thinned hits | tr ' ' ',')"
    echo
    echo "Whole runs (process wall time, CPU time = user + system, and peak RSS from /usr/bin/time; medians):"
    printf '  %-32s %7s %7s %8s %9s %9s %9s\n' tool "wall s" "CPU s" "peak MB" "/native" "/thinned" "CPU/nat"
    nc=$(col_median native 5)
    for t in native:"libTovrin native, sampled" native_thinned:"libTovrin native, thinned" \
             java:"libTovrin bin/dotplot (Java)" java_thinned:"libTovrin bin/dotplot --thinned" \
             minimap2:"minimap2 -x asm5 -t 1" mummer:"mummer -maxmatch -b -c -l 32" dottup:"dottup -wordsize 32"; do
      w=$(col_median "${t%%:*}" 3); kb=$(col_median "${t%%:*}" 4); c=$(col_median "${t%%:*}" 5)
      [ "$w" = nan ] && continue
      awk -v n="${t#*:}" -v w="$w" -v kb="$kb" -v c="$c" -v ns="$ns" -v ts="$ts" -v nc="$nc" \
        'BEGIN {printf "  %-32s %7.2f %7.2f %8.1f %8.2fx %8.2fx %8.2fx\n", n, w, c, kb/1024, w/ns, w/ts, c/nc}'
    done
    echo "  (/native, /thinned: the tool's wall time divided by that of the native engine path, sampled or thinned;"
    echo "   CPU/nat: the same with CPU times. Above 1 means libTovrin is faster.)"
    echo
    echo "Targets:"
    mm=$(col_median minimap2 3); nkb=$(col_median native 4); jv=$(col_median java 3); jkb=$(col_median java 4)
    mmc=$(col_median minimap2 5); tc=$(col_median native_thinned 5)
    awk -v mm="$mm" -v ns="$ns" -v ts="$ts" -v kb="$nkb" -v jv="$jv" -v jkb="$jkb" -v mmc="$mmc" -v nc="$nc" -v tc="$tc" \
        -v bpp="$(driver_field native index_bytes_per_position)" '
      function v(ok) { return ok ? "met" : "MISSED" }
      BEGIN {
        printf "  native sampled >= 3x faster than minimap2:   %.2fx  %s  (CPU time: %.2fx)\n", mm/ns, v(mm/ns >= 3), mmc/nc
        printf "  native sampled peak RSS <= 100 MB:           %.1f MB  %s\n", kb/1024, v(kb/1024 <= 100)
        printf "  bin/dotplot peak RSS <= 150 MB:              %.1f MB  %s\n", jkb/1024, v(jkb/1024 <= 150)
        printf "  native thinned >= 4x faster than minimap2:   %.2fx  %s  (CPU time: %.2fx)\n", mm/ts, v(mm/ts >= 4), mmc/tc
        printf "  Java command < 2 x native + 0.5 s:           %.2f s vs %.2f s  %s\n", jv, 2*ns+0.5, v(jv < 2*ns+0.5)
        printf "  index <= 16 bytes per indexed position:      %.2f  %s\n", bpp, v(bpp <= 16)
      }'
  } > "$report"
  cat "$report"
fi

# --- scaling series -----------------------------------------------------------
if [[ $SERIES == *" scaling "* ]]; then
  sdir=$work/scaling
  mkdir -p "$sdir"
  say "scaling sources ($SCALING_MBP Mbp) in $sdir"
  # shellcheck disable=SC2086
  "$build/bench/bench_make_scaling_data" "$data" "$sdir" $SCALING_MBP
  for r in $(seq 1 "$SCALING_RUNS"); do
    for m in $SCALING_MBP; do
      say "scaling ${m} Mbp, run $r of $SCALING_RUNS"
      measure "scale$m" "$r" "$driver" "$sdir/scaling-${m}M.fa" "$QUERY"
    done
  done
  {
    echo
    echo "Scaling: sources of two records built from the four Klebsiella genomes (bench_make_scaling_data), query $(basename "$QUERY"); medians of $SCALING_RUNS"
    echo "  (ReadSource: wall and CPU seconds; ns/pos: per indexed position; engine: the whole engine path, CPU)"
    printf '  %-8s %10s %9s %9s %9s %9s %9s %9s %8s %8s\n' source positions "ReadSrc s" "(CPU)" "ns/pos" "(CPU)" "engine s" "ns/pos" "peak MB" "B/pos"
    base=""; basec=""; worst=""; worstm=""; lastm=""
    for m in $SCALING_MBP; do
      pos=$(driver_field "scale$m" indexed_positions)
      rs=$(phase_median "scale$m" t_read_source); rc=$(phase_median "scale$m" c_read_source); en=$(phase_median "scale$m" c_engine)
      kb=$(col_median "scale$m" 4); bpp=$(driver_field "scale$m" index_bytes_per_position)
      awk -v m="$m" -v p="$pos" -v rs="$rs" -v rc="$rc" -v en="$en" -v kb="$kb" -v b="$bpp" \
        'BEGIN {printf "  %-8s %10d %9.3f %9.3f %9.1f %9.1f %9.3f %9.1f %8.1f %8.2f\n", m " Mbp", p, rs, rc, rs*1e9/p, rc*1e9/p, en, en*1e9/p, kb/1024, b}'
      if [ "$m" = 5 ]; then base=$(awk -v x="$rs" -v p="$pos" 'BEGIN {print x/p}'); basec=$(awk -v x="$rc" -v p="$pos" 'BEGIN {print x/p}'); fi
      if [ -z "${lastm:-}" ] || [ "$m" -gt "$lastm" ]; then  # the largest source
        last=$(awk -v x="$rs" -v p="$pos" 'BEGIN {print x/p}'); lastc=$(awk -v x="$rc" -v p="$pos" 'BEGIN {print x/p}'); lastm=$m
      fi
      worst=$(awk -v a="${worst:-0}" -v b="$bpp" -v wm="${worstm:-}" -v m="$m" 'BEGIN {print (b > a ? b " " m : a " " wm)}')
      worstm=${worst#* }; worst=${worst%% *}
    done
    if [ -n "$base" ]; then
      awk -v a="$base" -v b="$last" -v ac="$basec" -v bc="$lastc" -v m="$lastm" 'BEGIN {r=b/a; rc=bc/ac;
        printf "  ReadSource time per position, %s Mbp over 5 Mbp: CPU %.2f %s, wall %.2f %s (target <= 1.5)\n", m, rc, (rc <= 1.5 ? "met" : "MISSED"), r, (r <= 1.5 ? "met" : "MISSED")}'
    fi
    awk -v b="$worst" -v m="$worstm" 'BEGIN {printf "  index bytes per position, largest (at %s Mbp): %.2f  %s (target <= 16)\n", m, b, (b <= 16 ? "met" : "MISSED")}'
  } | tee -a "$report"
fi
# --- profile -------------------------------------------------------------------
if [ "$PROFILE" = 1 ] && [[ $SERIES == *" pair "* ]]; then
  if ! command -v valgrind >/dev/null 2>&1; then
    SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO=sudo
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends valgrind >/dev/null
  fi
  for mode in sampled thinned; do
    say "callgrind, $mode"
    flag=""; [ "$mode" = thinned ] && flag=--thinned
    valgrind --tool=callgrind --callgrind-out-file="$raw/callgrind.$mode" "$driver" $flag "$SOURCE" "$QUERY" \
      >/dev/null 2>"$raw/callgrind.$mode.err"
    callgrind_annotate "$raw/callgrind.$mode" > "$raw/callgrind.$mode.self.txt" 2>/dev/null
    callgrind_annotate --inclusive=yes "$raw/callgrind.$mode" > "$raw/callgrind.$mode.inclusive.txt" 2>/dev/null
    {
      echo
      echo "Callgrind, $mode (instructions; self, then inclusive):"
      grep -E '^ *[0-9,]+ \(' "$raw/callgrind.$mode.self.txt" | sed -n '1,13p' | sed -E 's/ \[[^]]*\]$//' | cut -c1-150
      grep -E '^ *[0-9,]+ \(' "$raw/callgrind.$mode.inclusive.txt" | sed -n '1,16p' | sed -E 's/ \[[^]]*\]$//' | cut -c1-150
    } | tee -a "$report"
  done
fi
# --- chromosome series -----------------------------------------------------------
# Simulated repeat-rich chromosome pairs (bench_simulate_repeats: interspersed
# families, satellite arrays, segmental duplications; the query a diverged copy
# with four inversions), each run under an address-space limit.
if [[ $SERIES == *" chrom "* ]]; then
  cdir=$work/repeats
  mkdir -p "$cdir"
  series=$raw/chrom.tsv   # tool round wall_s peak_kb cpu_s exit_status
  : > "$series"
  # measure_chrom NAME ROUND LIMIT_GB CMD...: like measure, niced and limited, failures kept with their status.
  measure_chrom() {
    local name=$1 round=$2 limit=$(($3 * 1024 * 1024 * 1024)); shift 3
    local t=$raw/$name.$round.time st=0
    nice -n "$NICE" prlimit --as="$limit" /usr/bin/time -f '%e %M %U %S' -o "$t" "$@" >/dev/null 2>"$raw/$name.$round.err" || st=$?
    [ "$st" = 0 ] || say "$name failed (round $round, status $st): $(grep -v '^[a-z_0-9]* [-0-9. ]*$' "$raw/$name.$round.err" | tail -2 | tr '\n' ' ')"
    tail -1 "$t" | awk -v n="$name" -v r="$round" -v st="$st" '{printf "%s\t%s\t%s\t%s\t%.2f\t%s\n", n, r, $1, $2, $3 + $4, st}' >> "$series"
  }
  chrom_median() { awk -F'\t' -v t="$1" -v c="$2" '$1==t {print $c}' "$series" | median; }
  chrom_failed() { awk -F'\t' -v t="$1" '$1==t && $6!=0 {n++} END {print n+0}' "$series"; }
  {
    echo
    echo "Chromosome series: simulated repeat-rich pairs (bench_simulate_repeats --seed $CHROM_SEED), k 32, step 10,"
    echo "  scale as bin/dotplot picks it (longer side about 1200 pixels); every run niced ($NICE) under an address-space"
    echo "  limit (prlimit --as) of ${CHROM_LIMIT_GB} GB (bin/dotplot: ${CHROM_JAVA_LIMIT_GB} GB, as its JVM reserves about 8.5 GB it does not use);"
    echo "  medians of $CHROM_RUNS. wall, CPU = user + system, peak RSS"
    echo "  from /usr/bin/time; mm2/x: minimap2's wall (CPU) time over the tool's. Failed runs: time and peak RSS at the failure."
  } | tee -a "$report"
  for m in $CHROM_MBP; do
    src=$cdir/repeats-${m}M-src.fa qry=$cdir/repeats-${m}M-qry.fa
    say "chromosome pair ${m} Mbp: $src"
    "$build/bench/bench_simulate_repeats" --seed "$CHROM_SEED" "${m}M" "$src" "$qry" 2>"$raw/simulate-${m}M.err" \
      || { cat "$raw/simulate-${m}M.err" >&2; exit 1; }
    before=$(cut -d' ' -f1-3 /proc/loadavg)
    for r in $(seq 1 "$CHROM_RUNS"); do
      [[ $CHROM_TOOLS == *" native "* ]] && measure_chrom "chrom${m}_native" "$r" "$CHROM_LIMIT_GB" "$driver" "$src" "$qry"
      [[ $CHROM_TOOLS == *" native_thinned "* ]] && measure_chrom "chrom${m}_native_thinned" "$r" "$CHROM_LIMIT_GB" "$driver" --thinned "$src" "$qry"
      [[ $CHROM_TOOLS == *" java "* ]] && measure_chrom "chrom${m}_java" "$r" "$CHROM_JAVA_LIMIT_GB" env TOVRIN_BUILD="$build" bash bin/dotplot "$src" "$qry" "$raw/chrom${m}.png"
      [[ $CHROM_TOOLS == *" minimap2 "* ]] && measure_chrom "chrom${m}_minimap2" "$r" "$CHROM_LIMIT_GB" minimap2 -x asm5 -t 1 "$src" "$qry"
    done
    after=$(cut -d' ' -f1-3 /proc/loadavg)
    {
      echo "  ${m} Mbp: $(sed -n 's/^source: //p' "$raw/simulate-${m}M.err"); load average before/after: $before / $after"
      printf '    %-30s %7s %8s %8s %9s %21s %8s %8s\n' tool status "wall s" "CPU s" "peak MB" "fwd,rev hits" "mm2/x" "(CPU)"
      mw=$(chrom_median "chrom${m}_minimap2" 3); mc=$(chrom_median "chrom${m}_minimap2" 5)
      for t in native:"libTovrin native, sampled" native_thinned:"libTovrin native, thinned" \
               java:"libTovrin bin/dotplot" minimap2:"minimap2 -x asm5 -t 1"; do
        n="chrom${m}_${t%%:*}"
        w=$(chrom_median "$n" 3); [ "$w" = nan ] && continue
        f=$(chrom_failed "$n"); st=ok; [ "$f" = 0 ] || st="FAILED"
        hits=$(awk '$1=="hits" {print $2 "," $3; exit}' "$raw/$n.1.err")
        awk -v n="${t#*:}" -v st="$st" -v w="$w" -v c="$(chrom_median "$n" 5)" -v kb="$(chrom_median "$n" 4)" \
            -v h="${hits:--}" -v mw="$mw" -v mc="$mc" '
          BEGIN {
            printf "    %-30s %7s %8.1f %8.1f %9.1f %21s", n, st, w, c, kb/1024, h
            if (st == "ok" && mw != "nan") printf " %7.2fx %7.2fx\n", mw/w, mc/c; else printf " %8s %8s\n", "-", "-"
          }'
      done
    } | tee -a "$report"
  done
  {
    [[ " $CHROM_MBP " == *" 100 "* || " $CHROM_MBP " == *" 250 "* ]] && echo "  Targets:"
    if [[ " $CHROM_MBP " == *" 100 "* ]]; then
      awk -v st="$(chrom_failed chrom100_native)" -v w="$(chrom_median chrom100_native 3)" -v kb="$(chrom_median chrom100_native 4)" \
          -v mw="$(chrom_median chrom100_minimap2 3)" -v mkb="$(chrom_median chrom100_minimap2 4)" '
        function v(ok) { return st != 0 ? "MISSED (the run failed)" : ok ? "met" : "MISSED" }
        BEGIN {
          printf "    100 Mbp native sampled >= 3x faster than minimap2:    %.2fx  %s\n", mw/w, v(mw/w >= 3)
          printf "    100 Mbp native sampled peak RSS <= minimap2 (%.0f MB): %.0f MB  %s\n", mkb/1024, kb/1024, v(kb <= mkb)
        }'
    fi
    if [[ " $CHROM_MBP " == *" 250 "* ]]; then
      awk -v st="$(chrom_failed chrom250_native)" -v jst="$(chrom_failed chrom250_java)" -v w="$(chrom_median chrom250_native 3)" \
          -v kb="$(chrom_median chrom250_native 4)" -v jkb="$(chrom_median chrom250_java 4)" -v mw="$(chrom_median chrom250_minimap2 3)" '
        function v(ok, s) { return s != 0 ? "MISSED (the run failed)" : ok ? "met" : "MISSED" }
        BEGIN {
          printf "    250 Mbp native peak RSS <= 4 GB:                     %.0f MB  %s\n", kb/1024, v(kb <= 4 * 1024 * 1024, st)
          printf "    250 Mbp bin/dotplot peak RSS <= 4.5 GB:              %.0f MB  %s\n", jkb/1024, v(jkb <= 4.5 * 1024 * 1024, jst)
          printf "    250 Mbp native >= 3x faster than minimap2:           %s\n", st != 0 ? v(0, st) : sprintf("%.2fx  %s", mw/w, v(mw/w >= 3, st))
        }'
    fi
  } | tee -a "$report"
  if [ "$PROFILE" = 1 ]; then
    m=$(echo $CHROM_MBP | tr ' ' '\n' | sort -n | head -1)
    say "perf record, ${m} Mbp chromosome pair, sampled"
    perf record -e cpu-clock -F 4000 -o "$raw/perf.chrom$m.data" "$driver" "$cdir/repeats-${m}M-src.fa" "$cdir/repeats-${m}M-qry.fa" \
      >/dev/null 2>"$raw/perf.chrom$m.err"
    {
      echo
      echo "perf record -e cpu-clock, ${m} Mbp chromosome pair, sampled (self time by function):"
      perf report -i "$raw/perf.chrom$m.data" --no-children --stdio --sort symbol 2>/dev/null \
        | awk 'n < 15 && /^ +[0-9.]+%/ {print substr($0, 1, 150); n++}' | sed 's/ *$//'
    } | tee -a "$report"
  fi
fi
# --- human-like genome series -------------------------------------------------------
# Whole-genome pairs from bench_simulate_human (24 records in human karyotype
# proportions; satellites, interspersed families, segmental duplications; the query
# with small differences, inversions and translocations), bin/dotplot at its default
# scale and minimap2 -x asm5, with no address-space limit: a watchdog stops a run
# whose resident memory passes HUMAN_RSS_LIMIT_GB instead.
if [[ $SERIES == *" human "* ]]; then
  hdir=$work/human
  mkdir -p "$hdir"
  hseries=$raw/human.tsv   # size tool wall_s peak_kb cpu_s status
  : > "$hseries"
  # The pairs depend on the seed and the simulator's sources, nothing else.
  hkey="seed $HUMAN_SEED, simulator $(cat bench/simulate_human.cpp bench/human/*.h bench/human/*.cpp | md5sum | cut -c1-16)"
  hlimit_kb=$((HUMAN_RSS_LIMIT_GB * 1024 * 1024))
  # Resident kB of a process and all its descendants.
  tree_rss() {
    ps -eo pid=,ppid=,rss= | awk -v root="$1" '
      { parent[$1] = $2; rss[$1] = $3 }
      END { for (p in parent) { q = p; while (q in parent && q != root) q = parent[q]; if (q == root) s += rss[p] } print s + 0 }'
  }
  # measure_human SIZE NAME CMD...: timed, watched for memory; a line in $hseries.
  measure_human() {
    local size=$1 name=$2; shift 2
    local t=$raw/human-$size-$name.time err=$raw/human-$size-$name.err st=0 over=0 peak=0 rss pid
    /usr/bin/time -f '%e %M %U %S' -o "$t" "$@" >/dev/null 2>"$err" &
    pid=$!
    while kill -0 "$pid" 2>/dev/null; do
      sleep 1
      rss=$(tree_rss "$pid")
      [ "$rss" -le "$peak" ] || peak=$rss
      if [ "$rss" -gt "$hlimit_kb" ]; then
        over=1
        say "$name at $size: resident memory ${rss} kB passes ${HUMAN_RSS_LIMIT_GB} GB, stopping it"
        for p in $(ps -eo pid=,ppid= | awk -v root="$pid" '{parent[$1] = $2} END {for (p in parent) {q = parent[p]; while (q in parent && q != root) q = parent[q]; if (q == root) print p}}'); do
          kill -TERM "$p" 2>/dev/null || true
        done
        break
      fi
    done
    wait "$pid" || st=$?
    local status=ok
    if [ "$over" = 1 ]; then status="did not fit"
    elif [ "$st" = 124 ]; then status="not finished"
    elif [ "$st" != 0 ]; then status="failed ($st): $({ grep -v '^Command exited' "$err" || true; } | tail -1 | cut -c1-100)"
    fi
    if [ -s "$t" ] && tail -1 "$t" | grep -q '^[0-9.]* [0-9]* [0-9.]* [0-9.]*$'; then
      tail -1 "$t" | awk -v s="$size" -v n="$name" -v st="$status" '{printf "%s\t%s\t%s\t%s\t%.2f\t%s\n", s, n, $1, $2, $3 + $4, st}' >> "$hseries"
    else  # stopped before /usr/bin/time could report: the watchdog's own peak
      printf '%s\t%s\t-\t%s\t-\t%s\n' "$size" "$name" "$peak" "$status" >> "$hseries"
    fi
    [ "$status" = ok ] || say "$name at $size: $status"
  }
  {
    echo
    echo "Human-like genome series (bench_simulate_human --seed $HUMAN_SEED): bin/dotplot at its default scale (k 32, step 10),"
    echo "  minimap2 -x asm5 capped at $HUMAN_TIMEOUT; wall, CPU = user + system and peak RSS from /usr/bin/time, no address-space"
    echo "  limit; a run whose resident memory passes $HUMAN_RSS_LIMIT_GB GB is stopped (\"did not fit\")."
  } | tee -a "$report"
  for size in $HUMAN_SIZES; do
    src=$hdir/human-$size-src.fa qry=$hdir/human-$size-qry.fa stamp=$hdir/human-$size.stamp
    if [ -f "$stamp" ] && [ "$(head -1 "$stamp")" = "$hkey" ] && [ -f "$src" ] && [ -f "$qry" ]; then
      say "human-like pair $size: kept from an earlier run ($hkey)"
      gen="kept from an earlier run; $(sed -n 's/^wrote .* in /generated in /p' "$stamp")"
    else
      rm -f "$stamp"
      say "human-like pair $size: generating into $hdir"
      /usr/bin/time -f '%e %M %U %S' -o "$raw/human-$size-generate.time" "$build/bench/bench_simulate_human" \
        --seed "$HUMAN_SEED" --truth "$hdir/human-$size-truth.tsv" "$size" "$src" "$qry" 2>"$raw/human-$size-generate.err" \
        || { cat "$raw/human-$size-generate.err" >&2; exit 1; }
      { echo "$hkey"; cat "$raw/human-$size-generate.err"; } > "$stamp"
      gen=$(sed -n 's/^wrote .* in /generated in /p' "$stamp")
    fi
    before=$(cut -d' ' -f1-3 /proc/loadavg)
    [[ $HUMAN_TOOLS == *" dotplot "* ]] && measure_human "$size" dotplot env TOVRIN_BUILD="$build" bash bin/dotplot "$src" "$qry" "$raw/human-$size.png"
    if [[ $HUMAN_TOOLS == *" minimap2 "* ]]; then
      for th in $HUMAN_MM2_THREADS; do
        measure_human "$size" "minimap2-t$th" timeout "$HUMAN_TIMEOUT" minimap2 -x asm5 -t "$th" "$src" "$qry"
      done
    fi
    after=$(cut -d' ' -f1-3 /proc/loadavg)
    {
      echo "  $size: $gen"
      sed -n 's/^\(source\|query\): /    \1: /p' "$stamp"
      echo "    load average before/after: $before / $after"
      if awk -F'\t' -v s="$size" '$1 == s {n++} END {exit !n}' "$hseries"; then
        printf '    %-26s %-14s %9s %9s %9s\n' tool status "wall s" "CPU s" "peak MB"
      fi
      awk -F'\t' -v s="$size" '$1 == s {
          n = $2 == "dotplot" ? "bin/dotplot" : "minimap2 -x asm5 -t " substr($2, 11)
          printf "    %-26s %-14s %9s %9s %9.1f\n", n, $6, $3, $5, $4 / 1024 }' "$hseries"
    } | tee -a "$report"
  done
  # Stages add to one table kept beside the pairs.
  awk -v d="$(date -u +%Y-%m-%dT%H:%MZ)" -v k="$hkey" '{print d "\t" k "\t" $0}' "$hseries" >> "$hdir/results.tsv"
fi
say "raw measurements and this report: $raw"
