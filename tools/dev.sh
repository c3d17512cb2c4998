#!/usr/bin/env bash
# One entry point for a fresh machine:
#   bash tools/dev.sh play [--window [window options] | --console [castaway options]]
#                                                set up, build and run the game: in a window when
#                                                a display is there, else in this terminal
#   bash tools/dev.sh test                       set up, build and run every test (what CI runs):
#                                                format and clang-tidy checks, the g++ build with the
#                                                benchmarks (one run briefly), the whole suite under
#                                                ASan and UBSan, every thread suite under TSan, a
#                                                short run of every fuzz target and last the
#                                                browser build's checks (tools/web.sh test)
#   bash tools/dev.sh test-default [ctest options]   the optimised build (preset default) and its suite
#   bash tools/dev.sh tidy [all]                 clang-tidy over the sources changed since the
#                                                branch left main (all: over every source, as
#                                                after a change to .clang-tidy)
#   bash tools/dev.sh coverage [ctest -R pattern]   which component types of the islands the island
#                                                scenarios never run: a g++ build instrumented for
#                                                gcov (build/coverage), the scenarios, the list
#   bash tools/dev.sh web [PORT]                 set up, build and serve the browser build on
#                                                127.0.0.1 (tools/web.sh has the rest)
#   bash tools/dev.sh web-test                   the browser build's checks (part of test)
# Builds run CMAKE_BUILD_PARALLEL_LEVEL jobs at once (default: one per core), as CMake's own do.
set -euo pipefail
cd "$(dirname "$0")/.."

what=${1:-play}
shift || true
case "$what" in
  web) exec bash tools/web.sh serve "$@" ;;
  web-test) exec bash tools/web.sh test ;;
esac

bash tools/setup.sh
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
# The compile database clang-tidy reads comes from configuring the default build.
cmake --preset default >/dev/null
# Playing needs the game alone.
if [ "$what" = play ]; then cmake --build --preset default -j "$jobs" --target castaway; fi

# The sources clang-tidy looks at: every one with "all"; else those changed since the branch
# left main (or, on main, by its last commit). A changed header is looked at through its own
# source (Foo.h through Foo.cpp), else through the first source that includes it.
tidy_sources() {
  local base=${CASTAWAY_TIDY_BASE:-}
  if [ "${1:-}" != all ] && [ -z "$base" ]; then
    local head main
    head=$(git rev-parse HEAD)
    for main in main origin/main; do
      if git rev-parse -q --verify "$main^{commit}" >/dev/null; then
        base=$(git merge-base HEAD "$main")
        break
      fi
    done
    if [ -z "$base" ] || [ "$base" = "$head" ]; then base=$(git rev-parse -q --verify HEAD~1 || true); fi
  fi
  if [ "${1:-}" = all ] || [ -z "$base" ]; then
    git ls-files '*.cpp'
    return
  fi
  local file
  git diff --name-only --diff-filter=d "$base" -- '*.cpp' '*.h' | while read -r file; do
    case "$file" in
      *.cpp) echo "$file" ;;
      *.h)
        if [ -f "${file%.h}.cpp" ]; then
          echo "${file%.h}.cpp"
        else
          git grep -l -F "#include \"$file\"" -- '*.cpp' | head -1 || true
        fi
        ;;
    esac
  done | sort -u
}

run_tidy() {
  local sources=() file
  while read -r file; do
    # Only what the compile database builds (the fuzz targets are not in the default build).
    if grep -q -F "\"file\": \"$PWD/$file\"" build/default/compile_commands.json; then
      sources+=("^$PWD/$file\$")
    fi
  done < <(tidy_sources "$@")
  echo "clang-tidy: ${#sources[@]} sources"
  [ ${#sources[@]} -gt 0 ] || return 0
  # g++'s own warning switches mean nothing to clang.
  run-clang-tidy -p build/default -j "$jobs" -quiet -extra-arg=-Wno-unknown-warning-option "${sources[@]}" \
    >build/default/clang-tidy.log 2>&1 || {
    grep -E -A3 "(warning|error):" build/default/clang-tidy.log | head -100
    echo "clang-tidy found faults: see build/default/clang-tidy.log" >&2
    return 1
  }
}

case "$what" in
  play)
    front=auto
    case "${1:-}" in
      --window) front=window; shift ;;
      --console) front=console; shift ;;
    esac
    if [ "$front" = auto ]; then
      if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
        front=window
      else
        echo "No display found: playing in the terminal (bash tools/dev.sh play --window to insist)." >&2
        front=console
      fi
    fi
    if [ "$front" = window ]; then
      exec "build/default/app/castaway" window "$@"
    fi
    exec "build/default/app/castaway" "$@" play
    ;;
  test)
    # One format for the code (.clang-format); `clang-format -i FILE` mends a file.
    git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
    run_tidy
    # The optimised g++ build, benchmarks included, so that both compilers and bench/ build;
    # one benchmark runs briefly to show the program starts and measures.
    cmake --build --preset default -j "$jobs"
    build/default/bench/castaway_bench --benchmark_filter='^BM_RoutineResume$' --benchmark_min_time=0.01
    # One clang build under AddressSanitizer and UndefinedBehaviorSanitizer runs the whole suite
    # and, being instrumented for libFuzzer, gives the fuzz targets too.
    cmake --preset sanitize >/dev/null
    cmake --build --preset sanitize -j "$jobs"
    ctest --preset sanitize -j "$jobs" "$@"
    # The suites that run work on other threads (label "threads"), again under ThreadSanitizer:
    # thread_test_programs is every test program that holds one.
    cmake --preset tsan >/dev/null
    cmake --build --preset tsan -j "$jobs" --target thread_test_programs
    ctest --preset tsan -j "$jobs" -L threads
    # A short run of every loader's fuzz target (bash tools/fuzz.sh SECONDS for a longer one).
    bash tools/fuzz.sh --preset sanitize 5
    # The browser build's checks (`bash tools/dev.sh web-test`; its libraries are built once, into
    # build/web-libs), against the sanitizers' desktop program the suite has just used.
    CASTAWAY_NATIVE=build/sanitize/app/castaway bash tools/web.sh test
    ;;
  test-default)
    cmake --build --preset default -j "$jobs"
    ctest --preset default "$@"
    ;;
  tidy)
    run_tidy "$@"
    ;;
  coverage)
    # Only the scenarios played on the islands count: a type that ran in a test scene alone has
    # not been shown at work on an island. The counts start from nothing at every run.
    cmake --preset coverage >/dev/null
    cmake --build --preset coverage -j "$jobs" --target castaway
    find build/coverage -name '*.gcda' -delete
    ctest --preset coverage -j "$jobs" -R "${1:-^scenario\.(island-|campaign-playthrough)}" ||
      echo "Some scenarios failed; the list below still counts what they ran." >&2
    python3 tools/coverage-report.py build/coverage
    ;;
  *) echo "usage: tools/dev.sh play|test|test-default|tidy|coverage|web|web-test" >&2; exit 2 ;;
esac
