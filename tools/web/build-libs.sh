#!/usr/bin/env bash
# Builds the libraries the browser build links (SQLite, Bullet, Recast and Detour, Dear ImGui,
# SDL2, stb) with emscripten, from Debian's source packages, into build/web-libs/. Each library
# is built once: a stamp file beside its install says it is there. No library source lives in
# our repository; `apt-get source` brings the same versions the native build uses.
set -euo pipefail
cd "$(dirname "$0")/../.."

root=$PWD/build/web-libs
src=$root/src
prefix=$root/prefix
mkdir -p "$src" "$prefix/include" "$prefix/lib"
jobs=${CASTAWAY_WEB_JOBS:-$(nproc)}
# Every object of a threaded wasm module must be built for shared memory.
flags="-O2 -pthread"
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

# The source tree of Debian's source package NAME, fetched once.
source_of() {
  local name=$1 dir
  dir=$(find "$src" -maxdepth 1 -type d -name "$name-[0-9]*" | head -1)
  if [ -z "$dir" ]; then
    (cd "$src" && apt-get source -qq "$name" >/dev/null 2>&1) || {
      echo "apt-get source $name failed (is a deb-src line there? tools/web.sh setup adds one)" >&2
      exit 1
    }
    dir=$(find "$src" -maxdepth 1 -type d -name "$name-[0-9]*" | head -1)
  fi
  echo "$dir"
}

built() { [ -f "$prefix/.$1.done" ]; }
done_with() { touch "$prefix/.$1.done"; echo "web library built: $1"; }

cmake_lib() {
  local name=$1 dir=$2
  shift 2
  emcmake cmake -S "$dir" -B "$root/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$root/build-$name.log" 2>&1 || {
    tail -30 "$root/build-$name.log"
    exit 1
  }
  cmake --build "$root/build-$name" -j "$jobs" >>"$root/build-$name.log" 2>&1 &&
    cmake --install "$root/build-$name" >>"$root/build-$name.log" 2>&1 || {
    tail -30 "$root/build-$name.log"
    exit 1
  }
}

if ! built sqlite3; then
  dir=$(source_of sqlite3)
  # The single-file amalgamation is generated from the tree (natively, with tclsh).
  if [ ! -f "$root/sqlite-gen/sqlite3.c" ]; then
    mkdir -p "$root/sqlite-gen"
    (cd "$root/sqlite-gen" && "$dir/configure" --disable-tcl >/dev/null && make -j "$jobs" sqlite3.c >/dev/null)
  fi
  emcc $flags -DSQLITE_THREADSAFE=1 -DSQLITE_ENABLE_COLUMN_METADATA -DSQLITE_OMIT_LOAD_EXTENSION \
    -c "$root/sqlite-gen/sqlite3.c" -o "$root/sqlite-gen/sqlite3.o"
  rm -f "$prefix/lib/libsqlite3.a"
  emar rcs "$prefix/lib/libsqlite3.a" "$root/sqlite-gen/sqlite3.o"
  cp "$root/sqlite-gen/sqlite3.h" "$dir/src/sqlite3ext.h" "$prefix/include/" 2>/dev/null ||
    cp "$root/sqlite-gen/sqlite3.h" "$prefix/include/"
  done_with sqlite3
fi

if ! built bullet; then
  dir=$(source_of bullet)
  cmake_lib bullet "$dir" -DUSE_DOUBLE_PRECISION=OFF -DBUILD_EXTRAS=OFF -DBUILD_BULLET2_DEMOS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
    -DINSTALL_LIBS=ON -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF
  done_with bullet
fi

if ! built recastnavigation; then
  dir=$(source_of recastnavigation)
  cmake_lib recastnavigation "$dir" -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF \
    -DRECASTNAVIGATION_EXAMPLES=OFF
  done_with recastnavigation
fi

if ! built libsdl2; then
  dir=$(source_of libsdl2)
  cmake_lib libsdl2 "$dir" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=ON
  done_with libsdl2
fi

if ! built libstb; then
  dir=$(source_of libstb)
  mkdir -p "$prefix/include/stb" "$root/build-stb"
  cp "$dir"/*.h "$prefix/include/stb/"
  printf '#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include "stb_image_write.h"\n' >"$root/build-stb/stb.c"
  emcc $flags -I"$dir" -c "$root/build-stb/stb.c" -o "$root/build-stb/stb.o"
  rm -f "$prefix/lib/libstb.a"
  emar rcs "$prefix/lib/libstb.a" "$root/build-stb/stb.o"
  done_with libstb
fi

if ! built imgui; then
  dir=$(source_of imgui)
  mkdir -p "$prefix/include/imgui/backends" "$root/build-imgui"
  # The core and the two back-ends the window uses: SDL2 for input, OpenGL ES 3 (WebGL 2).
  objects=()
  for f in imgui imgui_draw imgui_tables imgui_widgets backends/imgui_impl_sdl backends/imgui_impl_opengl3; do
    o="$root/build-imgui/$(basename "$f").o"
    em++ $flags -std=c++17 -DIMGUI_IMPL_OPENGL_ES3 -sUSE_SDL=0 -I"$dir" -I"$prefix/include/SDL2" \
      -c "$dir/$f.cpp" -o "$o" &
    objects+=("$o")
  done
  wait
  rm -f "$prefix/lib/libimgui.a"
  emar rcs "$prefix/lib/libimgui.a" "${objects[@]}"
  cp "$dir"/*.h "$prefix/include/imgui/"
  cp "$dir"/backends/imgui_impl_sdl.h "$dir"/backends/imgui_impl_opengl3*.h "$prefix/include/imgui/backends/"
  done_with imgui
fi

# pkg-config files for the two libraries built by hand, so the build finds them as natively.
mkdir -p "$prefix/lib/pkgconfig"
printf 'Name: sqlite3\nDescription: SQLite\nVersion: 3\nCflags: -I%s/include\nLibs: %s/lib/libsqlite3.a\n' \
  "$prefix" "$prefix" >"$prefix/lib/pkgconfig/sqlite3.pc"
printf 'Name: stb\nDescription: stb\nVersion: 0\nCflags: -I%s/include/stb\nLibs: %s/lib/libstb.a\n' \
  "$prefix" "$prefix" >"$prefix/lib/pkgconfig/stb.pc"

# nlohmann-json's headers are used as they are, from Debian's package, through a folder of
# their own (the system include folder itself would bring the host's C library headers).
if [ ! -e "$prefix/json/nlohmann" ]; then
  mkdir -p "$prefix/json"
  ln -s /usr/include/nlohmann "$prefix/json/nlohmann"
fi
