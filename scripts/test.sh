#!/usr/bin/env bash
# Sets everything up and runs the whole test suite: the format check, the plain
# build (native and Java tests), the viewer page's browser tests, the
# AddressSanitizer/UndefinedBehaviorSanitizer build of the native tests and the
# ThreadSanitizer build of the threaded engine test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup.sh
bash scripts/fetch-data.sh

# Every C++ source in the house style (.clang-format).
bash scripts/check-format.sh

bash scripts/build.sh build
ctest --test-dir build --output-on-failure -j 2

# The viewer page in Debian's chromium against the real `bin/dotplot --view`, under node's
# own test runner, with playwright-core as pinned in tests/browser/package-lock.json.
node_major=$(node -p 'process.versions.node.split(".")[0]')
if [ "$node_major" -lt 20 ]; then
  echo "The browser tests need Node.js 20 or later (playwright-core); this is $(node --version)" >&2
  exit 1
fi
(cd tests/browser && npm ci --no-audit --no-fund --loglevel=error && node --test)

bash scripts/build.sh build-asan -DTOVRIN_SANITIZE=ON -DTOVRIN_JAVA_TESTS=OFF
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j 2

# Engines on several threads at once, under ThreadSanitizer: only that test program
# and the libraries it links are built in this tree.
cmake -S "$root" -B "$root/build-tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVRIN_SANITIZE_THREAD=ON \
  -DTOVRIN_JAVA_TESTS=OFF >/dev/null
cmake --build "$root/build-tsan" -j "$(nproc)" --target engine_threads_tests
TSAN_OPTIONS=halt_on_error=1 "$root/build-tsan/tests/engine_threads_tests"

# Fuzz smoke: every libFuzzer target (clang, ASan+UBSan) for a few seconds from its seeds.
bash fuzz/run.sh 3

# The Java bad-input suite again, in a JVM running the sanitizer build of libTovrin: the
# JVM preloads the ASan runtime (and libstdc++, so that ASan intercepts its throws) and
# keeps its own SIGSEGV handling. Tests that lower the address-space limit ("address-limit")
# need the plain build; the native tests fail allocations under the sanitizers instead.
(cd build/java && \
  LD_PRELOAD="$(g++ -print-file-name=libasan.so) $(g++ -print-file-name=libstdc++.so)" \
  ASAN_OPTIONS=handle_segv=0:allow_user_segv_handler=1:detect_leaks=0:abort_on_error=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$(<"$root/build/jdk-home")/bin/java" -Xcheck:jni -Djava.library.path="$root/build-asan" \
    -Dtovrin.data="$root/.cache/genomes" -Dtovrin.fixtures="$root/tests/data" -Dtovrin.root="$root" \
    -Dtovrin.classes="$root/build/java/classes" \
    -jar /usr/share/java/junit-platform-console-standalone.jar \
    -cp "$root/build/java/classes:$root/build/java/test-classes" \
    --select-class BadInputTest --exclude-tag address-limit \
    --fail-if-no-tests --disable-banner --details=summary)
