#!/usr/bin/env bash
# One entry point for a fresh machine:
#   bash tools/dev.sh play [--window [window options] | --console [castaway options]]
#                                                set up, build and run the game: in a window when
#                                                a display is there, else in this terminal
#   bash tools/dev.sh test                       set up, build and run every test
set -euo pipefail
cd "$(dirname "$0")/.."

what=${1:-play}
shift || true

bash tools/setup.sh
preset=default
cmake --preset "$preset" >/dev/null
# Playing needs the game alone; the tests build everything.
if [ "$what" = play ]; then cmake --build --preset "$preset" -j "$(nproc)" --target castaway; fi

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
      exec "build/$preset/app/castaway" window "$@"
    fi
    exec "build/$preset/app/castaway" "$@" play
    ;;
  test)
    # One format for the code (.clang-format); `clang-format -i FILE` mends a file.
    git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
    cmake --build --preset "$preset" -j "$(nproc)"
    ctest --preset "$preset" "$@"
    # The suites that run work on other threads (label "threads"), again under ThreadSanitizer.
    cmake --preset tsan >/dev/null && cmake --build --preset tsan -j "$(nproc)" --target ads_tests services_tests system_tests &&
      ctest --preset tsan -L threads || exit 1
    # A short run of every loader's fuzz target (bash tools/fuzz.sh SECONDS for a longer one).
    bash tools/fuzz.sh 5
    ;;
  *) echo "usage: tools/dev.sh play|test" >&2; exit 2 ;;
esac
