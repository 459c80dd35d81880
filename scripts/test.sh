#!/usr/bin/env bash
# Builds everything with its tests and runs them all: unit and widget tests
# headless, the end-to-end tests under Xvfb, and the Windows build under Wine.
# Then the unit, widget, launch and end-to-end tests again, built with
# AddressSanitizer and UndefinedBehaviorSanitizer, and the renderer's tests
# and the launcher's child-process tests built with ThreadSanitizer. At its
# end it prints the time of each phase and the slowest tests of each. Every tool is installed first, so here a test
# that is skipped, not run or not registered fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
# ccache hashes paths below the checkout relative to it, so that a fresh clone
# in another folder finds what an earlier one compiled.
export CCACHE_BASEDIR=$PWD
jobs=$(nproc)

phases=()
phase_started=$SECONDS
run_started=$SECONDS
# Ends the phase in progress, noting how long it took.
phase_done() {
  phases+=("$(printf '%-80s %4d s' "$1" $((SECONDS - phase_started)))")
  phase_started=$SECONDS
}
# The logs of the test phases run so far, each as "<title>|<log>".
test_logs=()
tsan_times=()
# The ten slowest tests of a ctest log (lines "Test #n: name .... Passed 1.23 sec").
slowest_tests() {
  # awk reads to the end: a `head` here would end the pipe early, and sort,
  # killed by SIGPIPE, would fail the whole command under pipefail.
  sed -nE 's/^.*Test +#[0-9]+: ([^ ]+) \.*.* ([0-9.]+) sec$/\2 \1/p' "$1" | sort -rn |
    awk 'NR <= 10 { printf "    %8.1f s  %s\n", $1, $2 }'
}
report_phases() {
  local entry
  for entry in "${test_logs[@]}"; do
    [ -f "${entry#*|}" ] || continue
    echo
    echo "Slowest tests, ${entry%%|*}:"
    slowest_tests "${entry#*|}"
  done
  if [ ${#tsan_times[@]} -gt 0 ]; then
    echo
    echo "Suites under ThreadSanitizer:"
    printf '%s\n' "${tsan_times[@]}"
  fi
  echo
  echo "Time per phase:"
  if [ ${#phases[@]} -gt 0 ]; then printf '  %s\n' "${phases[@]}"; fi
  printf '  %-80s %4d s\n' "whole test command" $((SECONDS - run_started))
}
# The report never changes the outcome: a fault in it is not the tests'.
early_cross_build=""
trap 'if [ -n "$early_cross_build" ]; then kill -- -"$early_cross_build" 2>/dev/null || true; fi
report_phases || true' EXIT

# configure <source dir> <build dir> <cmake option...>
configure() {
  local source=$1 dir=$2
  shift 2
  local launcher=()
  if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
  cmake -S "$source" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DRIVAROZ_REQUIRE_ALL_TESTS=ON "${launcher[@]}" "$@"
}

# The one skip that is not a fault: a vector kernel's test on a processor
# that lacks the instructions (a pattern that matches nothing otherwise).
cpu_lacks_pattern() {
  local flags pattern='^$'
  flags=$(grep -m1 '^flags' /proc/cpuinfo || true)
  for feature in avx512f avx512bw avx512dq avx512vl; do
    grep -qw "$feature" <<<"$flags" || { pattern+='|/AVX512_'; break; }
  done
  grep -qw avx2 <<<"$flags" || pattern+='|/AVX2_|Avx2AndPortable'
  echo "$pattern"
}

# run_tests <build dir> <ctest option...>: fails on a failed test, and on
# one that was skipped or not run, which ctest alone counts as passed.
run_tests() {
  local dir=$1
  shift
  local log=$dir/ctest.log status=0
  rm -f "$log"
  test_logs+=("$dir|$log")
  (cd "$dir" && ctest --output-on-failure -j"$jobs" "$@") 2>&1 | tee "$log" || status=$?
  local skipped
  skipped=$(grep -E '\*\*\*(Skipped|Not Run)|\((Skipped|Disabled)\)$' "$log" | grep -vE "$(cpu_lacks_pattern)" || true)
  if [ -n "$skipped" ]; then
    echo "FAIL: tests were skipped or not run in $dir:"
    sort -u <<<"$skipped"
    status=1
  fi
  if ! grep -qE '^[0-9]+% tests passed' "$log"; then
    echo "FAIL: no tests ran in $dir"
    status=1
  fi
  return "$status"
}

# build_in_background <build dir> <cmake --build option...>: the tests that
# run meanwhile mostly wait on windows and Wine, leaving a core idle; the build
# yields to them. Sets background_build to its pid.
build_in_background() {
  local dir=$1
  shift
  (nice -n 10 cmake --build "$dir" -j"$jobs" "$@" >"$dir/build.log" 2>&1) &
  background_build=$!
}
# await_build <build dir> <what>: waits for the build started above and shows
# its end when it failed.
await_build() {
  if ! wait "$background_build"; then
    tail -n 60 "$1/build.log"
    echo "FAIL: the $2 build failed (log: $1/build.log)"
    exit 1
  fi
}

failed=()
bash scripts/install_dependencies.sh test
phase_done "installing dependencies"

# The Windows cross build heads the longest chain of the plain tests (then the
# run under Wine and the installer's): it starts now, below the plain build's
# priority, and ctest's windows_cross_build waits for it and finds it done.
mkdir -p build-test/windows
# A session of its own, so that a run that stops early ends it whole.
setsid nice -n 5 tests/windows/cross_build.sh x86_64 build-test/windows/win64 \
  >build-test/windows/early_cross_build.log 2>&1 &
early_cross_build=$!

configure . build-test
cmake --build build-test -j"$jobs"
phase_done "plain build (Windows cross build beside it)"

# Only what runs under the sanitizers is built: no benchmarks, no Windows
# cross build.
configure . build-test-asan -DRIVAROZ_SANITIZE=address,undefined -DRIVAROZ_BUILD_BENCH=OFF -DRIVAROZ_WINDOWS_TESTS=OFF
build_in_background build-test-asan
run_tests build-test || failed+=("plain tests")
# Its outcome is the windows_cross_build test's, which waited for it.
wait "$early_cross_build" || true
early_cross_build=""
phase_done "plain tests (Windows under Wine too), AddressSanitizer+UBSan build beside them"
await_build build-test-asan "AddressSanitizer+UBSan"
phase_done "rest of the AddressSanitizer+UBSan build"

# The suites that start threads, which are what TSan is for: the renderer's
# and the launcher's child processes (reaped by a thread of their own). Not
# the programs' windows: Qt is not built with TSan, and hands its events
# between its threads in ways TSan cannot see.
configure . build-test-tsan -DRIVAROZ_SANITIZE=thread -DRIVAROZ_BUILD_BENCH=OFF -DRIVAROZ_WINDOWS_TESTS=OFF
thread_tests=(fractals_render_tests fractals_loop_tests launch_test)
build_in_background build-test-tsan --target "${thread_tests[@]}" record_start launch_from_own_folder
# Not the Debian package: a package of sanitizer builds is not one a user
# gets, and the plain phase builds, lints and installs the real one.
# Nor the two saver tests that measure the process's own memory (an address
# space limit, memory given back): a sanitizer's reserved shadow and its
# quarantine of freed memory are what they would measure. The plain phase
# runs them.
memory_measures='^PictureSaver\.(APictureLargerThanTheMemoryLeftFailsWithThatReason|GivesTheMemoryOfEachPictureBack)$'
run_tests build-test-asan -E "^install_debian_package\$|$memory_measures" || failed+=("tests under AddressSanitizer and UBSan")
phase_done "AddressSanitizer+UBSan tests, ThreadSanitizer build beside them"
await_build build-test-tsan "ThreadSanitizer"
phase_done "rest of the ThreadSanitizer build"
tsan_options="$(sed -n 's/^set(ENV{TSAN_OPTIONS} "\(.*\)")$/\1/p' build-test-tsan/sanitizer_environment.cmake)"
for test in "${thread_tests[@]}"; do
  started=$SECONDS
  TSAN_OPTIONS="$tsan_options" "build-test-tsan/bin/$test" --gtest_brief=1 || failed+=("$test under ThreadSanitizer")
  tsan_times+=("$(printf '    %8d s  %s' $((SECONDS - started)) "$test")")
done
phase_done "ThreadSanitizer tests (renderer, launcher's child processes)"

if [ ${#failed[@]} -gt 0 ]; then
  printf 'FAILED: %s\n' "${failed[@]}"
  exit 1
fi
echo "All tests passed."
