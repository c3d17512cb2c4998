#!/usr/bin/env bash
# Builds the libraries the browser build links (SQLite, Bullet, Recast and Detour, FreeType,
# meshoptimizer, Dear ImGui with its FreeType font builder, SDL2, stb) with emscripten, from
# Debian's source packages, into build/web-libs/. Each library is built once: a stamp file
# beside its install says it is there. No library source lives in our repository; `apt-get
# source` brings the same versions the native build uses.
set -euo pipefail
cd "$(dirname "$0")/../.."

root=$PWD/build/web-libs
src=$root/src
prefix=$root/prefix
mkdir -p "$src" "$prefix/include" "$prefix/lib/pkgconfig"
jobs=${CASTAWAY_WEB_JOBS:-${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}}
# Every object of a threaded wasm module must be built for shared memory.
flags="-O2 -pthread"
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

# The source tree of Debian's source package NAME, fetched once.
source_of() {
  local name=$1 dir
  dir=$(find "$src" -maxdepth 1 -type d -name "$name-[0-9]*" | head -1)
  if [ -z "$dir" ]; then
    # A download cut short is tried again (twice), from a clean folder.
    local try
    for try in 1 2 3; do
      mkdir -p "$src/.get-$name"
      if (cd "$src/.get-$name" && apt-get source -qq "$name" >"$src/.get-$name.log" 2>&1); then
        mv "$src/.get-$name"/* "$src/" && rm -rf "$src/.get-$name"
        break
      fi
      rm -rf "$src/.get-$name"
      if [ "$try" = 3 ]; then
        tail -5 "$src/.get-$name.log" >&2
        echo "apt-get source $name failed (is a deb-src line there? tools/web.sh setup adds one)" >&2
        exit 1
      fi
      sleep 5
    done
    dir=$(find "$src" -maxdepth 1 -type d -name "$name-[0-9]*" | head -1)
  fi
  echo "$dir"
}

built() { [ -f "$prefix/.$1.done" ]; }
done_with() { touch "$prefix/.$1.done"; echo "web library built: $1 (${SECONDS} s since the start)"; }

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
  cmake_lib bullet "$dir" -DUSE_DOUBLE_PRECISION=OFF -DBUILD_BULLET3=OFF -DBUILD_EXTRAS=OFF -DBUILD_BULLET2_DEMOS=OFF \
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

# SDL2 as emscripten's own port builds it: its sources with the configuration SDL keeps for
# emscripten (include/SDL_config_emscripten.h, threads on with -pthread), no configure step.
# Its CMake configure alone runs some 330 checks, each one an emscripten link: minutes on two
# cores. The generic sources and those of every subsystem compile to nothing where the
# configuration leaves them out; of the platform back-ends, the browser's and the dummies.
if ! built libsdl2-port; then
  dir=$(source_of libsdl2)
  out=$root/build-libsdl2-port
  rm -rf "$out"
  mkdir -p "$out" "$prefix/include/SDL2"
  (
    cd "$dir/src"
    ls ./*.c {atomic,audio,cpuinfo,dynapi,events,file,haptic,hidapi,joystick,libm,locale,misc,power}/*.c \
      render/*.c render/*/*.c {sensor,stdlib,thread,timer,video,video/yuv2rgb}/*.c \
      audio/{disk,dummy,emscripten}/*.c {filesystem,joystick,locale,misc,power}/emscripten/*.c \
      {haptic,sensor}/dummy/*.c joystick/virtual/*.c loadso/dlopen/*.c thread/pthread/*.c \
      timer/unix/*.c video/{dummy,emscripten,offscreen}/*.c
  ) >"$out/sources"
  # One object per source, named by its path (several back-ends share file names).
  xargs -P "$jobs" -I{} sh -c 'o=$(echo "$1" | sed "s#^\./##; s#/#_#g").o
    emcc $2 -w -fno-strict-aliasing -fvisibility=hidden -D_REENTRANT -I"$3/include" \
      -idirafter "$3/src/video/khronos" -c "$3/src/$1" -o "$4/$o"' _ {} "$flags" "$dir" "$out" <"$out/sources" ||
    exit 1
  rm -f "$prefix/lib/libSDL2.a"
  emar rcs "$prefix/lib/libSDL2.a" "$out"/*.o
  cp "$dir"/include/*.h "$prefix/include/SDL2/"
  printf 'prefix=%s\nlibdir=${prefix}/lib\nincludedir=${prefix}/include\n\nName: sdl2\nDescription: SDL2\nVersion: %s\nLibs: -L${libdir} -lSDL2 -pthread -lm\nCflags: -I${includedir} -I${includedir}/SDL2 -D_REENTRANT\n' \
    "$prefix" "$(basename "$dir" | sed 's/^libsdl2-//; s/+.*//')" >"$prefix/lib/pkgconfig/sdl2.pc"
  done_with libsdl2-port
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

# FreeType draws the window's font (a TrueType file): none of the compressed or coloured font
# formats' helpers (zlib, bzip2, PNG, HarfBuzz, Brotli) is needed for it.
if ! built freetype; then
  dir=$(source_of freetype)
  cmake_lib freetype "$dir" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  done_with freetype
fi

# meshoptimizer simplifies the far models (found through its CMake package, as natively).
if ! built meshoptimizer; then
  dir=$(source_of meshoptimizer)
  cmake_lib meshoptimizer "$dir" -DMESHOPT_BUILD_SHARED_LIBS=OFF -DMESHOPT_BUILD_DEMO=OFF \
    -DMESHOPT_BUILD_GLTFPACK=OFF
  done_with meshoptimizer
fi

# Built after FreeType: its rasteriser (misc/freetype) is part of the library, as in Debian's.
if ! built imgui-freetype; then
  dir=$(source_of imgui)
  mkdir -p "$prefix/include/imgui/backends" "$root/build-imgui"
  # The core, the two back-ends the window uses (SDL2 for input, OpenGL ES 3: WebGL 2) and the
  # FreeType font builder.
  objects=() pids=()
  for f in imgui imgui_draw imgui_tables imgui_widgets backends/imgui_impl_sdl backends/imgui_impl_opengl3 \
    misc/freetype/imgui_freetype; do
    o="$root/build-imgui/$(basename "$f").o"
    em++ $flags -std=c++17 -DIMGUI_IMPL_OPENGL_ES3 -sUSE_SDL=0 -I"$dir" -I"$prefix/include/SDL2" \
      -I"$prefix/include/freetype2" -c "$dir/$f.cpp" -o "$o" &
    objects+=("$o") pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid"; done
  rm -f "$prefix/lib/libimgui.a"
  emar rcs "$prefix/lib/libimgui.a" "${objects[@]}"
  cp "$dir"/*.h "$dir"/misc/freetype/imgui_freetype.h "$prefix/include/imgui/"
  cp "$dir"/backends/imgui_impl_sdl.h "$dir"/backends/imgui_impl_opengl3*.h "$prefix/include/imgui/backends/"
  done_with imgui-freetype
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
