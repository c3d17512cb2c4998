# The browser build (preset web, emscripten): the libraries come from build/web-libs, made from
# Debian's source packages by tools/web/build-libs.sh, and are found the way the native ones are.
set(CASTAWAY_WEB_LIBS "${CMAKE_SOURCE_DIR}/build/web-libs/prefix" CACHE PATH "The emscripten-built libraries")
if(NOT EXISTS "${CASTAWAY_WEB_LIBS}/lib/libsqlite3.a")
  message(FATAL_ERROR "No web libraries in ${CASTAWAY_WEB_LIBS}: run bash tools/web.sh setup")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${CASTAWAY_WEB_LIBS}")
set(ENV{PKG_CONFIG_LIBDIR} "${CASTAWAY_WEB_LIBS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# The simulated ad network, the store's checkpointing, the navigation-mesh builds and the
# downloads keep their own threads, as on the desktop: every object is built for shared memory.
add_compile_options(-pthread)
add_link_options(-pthread)
# Our loaders report bad input by catching what the JSON reader throws.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
include_directories(SYSTEM "${CMAKE_SOURCE_DIR}/cmake/web")
# Its compiler finds the coroutine types through the alias header and says it would rather not.
add_compile_options(-Wno-deprecated-experimental-coroutine)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${CASTAWAY_WEB_LIBS}/json")
