#!/usr/bin/env bash
# Runs a window test program with Mesa's software renderer and no sound device: on the
# desktop's display when there is one, else on a virtual X server of its own.
export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$@"
fi
exec "$@"
