#!/usr/bin/env bash
# Times the picture formats and tracks of the dot-plot command on the Klebsiella
# pair (NTUH-K2044 x Kp1084): each case a whole run in a JVM of its own, with the
# launcher's JVM options, interleaved over ROUNDS rounds; prints the medians.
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
declare -A times
for ((r = 0; r < rounds; ++r)); do
  for c in "${cases[@]}"; do
    set -- $c
    start=$(date +%s.%N)
    if [ "$1" = command ]; then
      bin/dotplot $g/NTUH-K2044.fa $g/Klebs_Kp1084.fa "$out/c.png" >/dev/null
    else
      "$java" "${jvm[@]}" -cp "$cp" FigureBench $g/NTUH-K2044.fa $g/Klebs_Kp1084.fa "$out/f.$1" "$2" >/dev/null
    fi
    end=$(date +%s.%N)
    times[$c]+="$(echo "$end - $start" | bc) "
  done
done
base=
for c in "${cases[@]}"; do
  m=$(printf '%s\n' ${times[$c]} | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
  [ "$c" = "png 0" ] && base=$m
  if [ -n "$base" ]; then rel=$(echo "scale=3; $m / $base" | bc); else rel=-; fi
  printf '%-10s median %.2f s  (x %s of png without tracks)\n' "$c" "$m" "$rel"
done
ls -l "$out" | awk 'NR > 1 {print "  " $NF ": " $5 " bytes"}'
