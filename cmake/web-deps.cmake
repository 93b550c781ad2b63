# The browser build's libraries, from a prefix made by scripts/build-web-deps
# (build/web-deps/st or build/web-deps/mt), as the same imported targets the desktop
# build gets from pkg-config and find_package, so no other CMake file tells them apart.
#
#   set(KERBSIDE_WEB_DEPS <prefix>) ; include(cmake/web-deps.cmake)
#
# Include directories of imported targets are SYSTEM: the libraries' warnings are not ours.

set(KERBSIDE_WEB_DEPS "" CACHE PATH "A prefix made by scripts/build-web-deps (build/web-deps/st or build/web-deps/mt)")
if(NOT KERBSIDE_WEB_DEPS)
  message(FATAL_ERROR "KERBSIDE_WEB_DEPS is not set: run scripts/build-web-deps and set it to "
                      "build/web-deps/st (or build/web-deps/mt for the threaded build)")
endif()
get_filename_component(_web_deps "${KERBSIDE_WEB_DEPS}" ABSOLUTE BASE_DIR "${PROJECT_SOURCE_DIR}")

function(_web_deps_require path)
  if(NOT EXISTS "${_web_deps}/${path}")
    message(FATAL_ERROR "${_web_deps}/${path} is missing: run scripts/build-web-deps "
                        "(KERBSIDE_WEB_DEPS=${KERBSIDE_WEB_DEPS})")
  endif()
endfunction()

# READY is written last: without it the prefix is half built.
_web_deps_require(READY)
file(STRINGS "${_web_deps}/READY" _web_deps_ready LIMIT_COUNT 1)
if(_web_deps_ready MATCHES ": mt$")
  set(KERBSIDE_WEB_THREADS ON)
elseif(_web_deps_ready MATCHES ": st$")
  set(KERBSIDE_WEB_THREADS OFF)
else()
  message(FATAL_ERROR "${_web_deps}/READY does not say st or mt: run scripts/build-web-deps")
endif()
message(STATUS "Web dependencies: ${_web_deps} (threads ${KERBSIDE_WEB_THREADS})")

# An interface target over the prefix: static libraries in link order, include folders
# (SYSTEM), headers that must be there, compile definitions and further link items.
function(_web_deps_target name)
  cmake_parse_arguments(arg "" "" "LIBS;INCLUDES;HEADERS;DEFINES;LINK" ${ARGN})
  set(libs)
  foreach(lib IN LISTS arg_LIBS)
    _web_deps_require(lib/lib${lib}.a)
    list(APPEND libs "${_web_deps}/lib/lib${lib}.a")
  endforeach()
  set(includes)
  foreach(dir IN LISTS arg_INCLUDES)
    _web_deps_require(${dir})
    list(APPEND includes "${_web_deps}/${dir}")
  endforeach()
  foreach(header IN LISTS arg_HEADERS)
    _web_deps_require(${header})
  endforeach()
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${includes}"
                                           INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${includes}"
                                           INTERFACE_LINK_LIBRARIES "${libs};${arg_LINK}"
                                           INTERFACE_COMPILE_DEFINITIONS "${arg_DEFINES}")
endfunction()

# Threads: nothing in the single-threaded build. In the threaded one every object must be
# built with -pthread (atomics, bulk memory) or the linker refuses shared memory, so the
# flag goes on every target, and Threads::Threads carries it for those that ask.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
set(Threads_FOUND TRUE)
if(KERBSIDE_WEB_THREADS)
  set_target_properties(Threads::Threads PROPERTIES INTERFACE_COMPILE_OPTIONS -pthread INTERFACE_LINK_OPTIONS -pthread)
  add_compile_options(-pthread)
  add_link_options(-pthread)
endif()

_web_deps_target(PkgConfig::SQLITE3 LIBS sqlite3 INCLUDES include HEADERS include/sqlite3.h)
# As Debian's bullet.pc: both include folders and no defines (single precision).
_web_deps_target(PkgConfig::BULLET LIBS BulletDynamics BulletCollision LinearMath INCLUDES include/bullet include
                 HEADERS include/bullet/btBulletDynamicsCommon.h)
_web_deps_target(PkgConfig::SDL2 LIBS SDL2 INCLUDES include include/SDL2 HEADERS include/SDL2/SDL.h)
_web_deps_target(PkgConfig::FREETYPE LIBS freetype INCLUDES include/freetype2 HEADERS include/freetype2/ft2build.h)
# Static HarfBuzz needs FreeType after it (hb-ft).
_web_deps_target(PkgConfig::HARFBUZZ LIBS harfbuzz INCLUDES include/harfbuzz HEADERS include/harfbuzz/hb-ft.h
                 LINK PkgConfig::FREETYPE)
# Header-only, linked into the prefix from Debian's installs.
_web_deps_target(nlohmann_json::nlohmann_json INCLUDES include HEADERS include/nlohmann/json.hpp)
_web_deps_target(glm::glm INCLUDES include HEADERS include/glm/glm.hpp)
_web_deps_target(CLI11::CLI11 INCLUDES include HEADERS include/CLI/CLI.hpp)
_web_deps_target(spdlog::spdlog INCLUDES include HEADERS include/spdlog/spdlog.h include/fmt/format.h
                 DEFINES SPDLOG_HEADER_ONLY SPDLOG_FMT_EXTERNAL FMT_HEADER_ONLY)

# stb: Debian's desktop stb.pc links libstb, which holds the implementations; here the
# ones the game calls are compiled once, from the same headers, into a small library.
_web_deps_target(PkgConfig::STB INCLUDES include/stb HEADERS include/stb/stb_image_write.h include/stb/stb_image.h)
set(STB_INCLUDE_DIRS "${_web_deps}/include/stb")
set(_web_stb_source "${CMAKE_BINARY_DIR}/web-deps/stb_implementation.c")
file(CONFIGURE OUTPUT "${_web_stb_source}" CONTENT "#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
")
add_library(kerbside_web_stb STATIC "${_web_stb_source}")
target_include_directories(kerbside_web_stb SYSTEM PRIVATE "${STB_INCLUDE_DIRS}")
set_property(TARGET PkgConfig::STB APPEND PROPERTY INTERFACE_LINK_LIBRARIES kerbside_web_stb)

foreach(_name SQLITE3 BULLET SDL2 FREETYPE HARFBUZZ STB)
  set(${_name}_FOUND TRUE)
endforeach()
set(nlohmann_json_FOUND TRUE)
set(glm_FOUND TRUE)
set(spdlog_FOUND TRUE)
set(CLI11_FOUND TRUE)
