#!/usr/bin/env bash
# Times the picture formats and tracks of the dot-plot command on the Klebsiella
# pair (NTUH-K2044 x Kp1084): each case a whole run in a JVM of its own, with the
# launcher's JVM options, interleaved over ROUNDS rounds; prints the medians of the
# wall time and of the CPU time (user + system; less sensitive to a shared machine's load).
# Cases: the command itself (bin/dotplot, PNG), and bench/FigureBench (the same
# work through the Java interface) writing PNG, SVG and PDF, without tracks and
# with a source track of 5,000 gene-like features (and a query track of 1,000).
# Usage: bash bench/figures.sh [ROUNDS]  (after scripts/run.sh or scripts/test.sh)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
rounds=${1:-5}
build=${TOVRIN_BUILD:-$root/build}
java=$(<"$build/jdk-home")/bin/java
g=.cache/genomes
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
mkdir -p "$build/bench-java"
"$(<"$build/jdk-home")/bin/javac" -cp "$build/java/classes" -d "$build/bench-java" bench/FigureBench.java
cp=$build/bench-java:$build/java/classes
for jar in /usr/share/java/pdfbox2.jar /usr/share/java/fontbox2.jar /usr/share/java/commons-logging.jar; do
  [ -f "$jar" ] && cp=$cp:$jar
done
jvm=(-XX:TieredStopAtLevel=1 -XX:+UseSerialGC -Djava.awt.headless=true -Djava.library.path="$build")

cases=("command png" "png 0" "svg 0" "pdf 0" "png 5000" "svg 5000" "pdf 5000")
declare -A wall cpu
for ((r = 0; r < rounds; ++r)); do
  for c in "${cases[@]}"; do
    set -- $c
    if [ "$1" = command ]; then
      cmd=(bin/dotplot $g/NTUH-K2044.fa $g/Klebs_Kp1084.fa "$out/c.png")
    else
      cmd=("$java" "${jvm[@]}" -cp "$cp" FigureBench $g/NTUH-K2044.fa $g/Klebs_Kp1084.fa "$out/f.$1" "$2")
    fi
    /usr/bin/time -f "%e %U %S" -o "$out/time" "${cmd[@]}" >/dev/null
    read -r e u s <"$out/time"
    wall[$c]+="$e "
    cpu[$c]+="$(echo "$u + $s" | bc) "
  done
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
bw= bc_=
printf '%-12s %8s %8s %10s %10s\n' case wall cpu "wall/png" "cpu/png"
for c in "${cases[@]}"; do
  w=$(median ${wall[$c]}) u=$(median ${cpu[$c]})
  if [ "$c" = "png 0" ]; then bw=$w bc_=$u; fi
  rw=- ru=-
  if [ -n "$bw" ]; then rw=$(echo "scale=2; $w / $bw" | bc); ru=$(echo "scale=2; $u / $bc_" | bc); fi
  printf '%-12s %7.2fs %7.2fs %10s %10s\n' "$c" "$w" "$u" "$rw" "$ru"
done
ls -l "$out" | awk 'NR > 1 && $NF != "time" {print "  " $NF ": " $5 " bytes"}'
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
