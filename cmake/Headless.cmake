# The headless world: everything the engine and the game compute, on no-render views, for CPUs whose
# toolchain has no GL, EGL, SDL or sound library to link (an arm64 cross build, node's WebAssembly).
# A no-render view never opens a window or a GL context, so no GL, EGL or SDL function is ever called:
# the engine's references to them are made weak (a header of #pragma weak lines, made from the engine's
# own sources and read first by each of its files), and the link needs no library for them. Any other
# missing function still fails the link. The sound device is left out: the silent player plays.

# SDL's headers from its Debian source, configured for a platform without a generated config.
set(WEXOLO_SDL2_SOURCE_DIR "" CACHE PATH "SDL2's unpacked Debian source (scripts/debian-source libsdl2)")
if(NOT WEXOLO_SDL2_SOURCE_DIR)
    execute_process(COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/debian-source libsdl2
        OUTPUT_VARIABLE sdl_dir OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE sdl_result)
    if(NOT sdl_result EQUAL 0 OR NOT EXISTS ${sdl_dir}/include/SDL.h)
        message(FATAL_ERROR "SDL2's source is missing: run scripts/install-deps, or set WEXOLO_SDL2_SOURCE_DIR")
    endif()
    set(WEXOLO_SDL2_SOURCE_DIR ${sdl_dir} CACHE PATH "SDL2's unpacked Debian source" FORCE)
endif()
set(sdl_headers ${CMAKE_BINARY_DIR}/headless/include)
file(MAKE_DIRECTORY ${sdl_headers})
file(CREATE_LINK ${WEXOLO_SDL2_SOURCE_DIR}/include ${sdl_headers}/SDL2 SYMBOLIC)
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 INTERFACE ${sdl_headers} ${sdl_headers}/SDL2)

# The Khronos headers are the same for every CPU: a toolchain without them (in its own include path)
# takes the build machine's.
include(CheckIncludeFileCXX)
check_include_file_cxx(GLES2/gl2.h WEXOLO_TOOLCHAIN_HAS_GLES2)
check_include_file_cxx(EGL/egl.h WEXOLO_TOOLCHAIN_HAS_EGL)
add_library(PkgConfig::GLESV2 INTERFACE IMPORTED)
add_library(PkgConfig::EGL INTERFACE IMPORTED)
if(NOT WEXOLO_TOOLCHAIN_HAS_GLES2 OR NOT WEXOLO_TOOLCHAIN_HAS_EGL)
    set(khronos ${CMAKE_BINARY_DIR}/headless/khronos)
    foreach(dir GLES2 EGL KHR)
        if(NOT EXISTS /usr/include/${dir})
            message(FATAL_ERROR "No ${dir} headers: install libgles-dev and libegl-dev (scripts/install-deps)")
        endif()
        file(COPY /usr/include/${dir} DESTINATION ${khronos})
    endforeach()
    target_include_directories(PkgConfig::GLESV2 INTERFACE ${khronos})
    target_include_directories(PkgConfig::EGL INTERFACE ${khronos})
endif()
add_library(PkgConfig::SDL2_MIXER INTERFACE IMPORTED)

# Every GL, EGL and SDL function the engine names, made weak.
file(GLOB_RECURSE engine_files ${CMAKE_SOURCE_DIR}/engine/*.cpp ${CMAKE_SOURCE_DIR}/engine/*.h)
set(call_regex "(^|[^A-Za-z0-9_:.>])(e?gl[A-Z]|SDL_[A-Za-z])[A-Za-z0-9_]*\\(")
set(weak_names "")
foreach(file ${engine_files})
    file(STRINGS ${file} lines REGEX "${call_regex}")
    foreach(line ${lines})
        string(REGEX MATCHALL "${call_regex}" calls "${line}")
        foreach(call ${calls})
            string(REGEX REPLACE "^[^A-Za-z]*((e?gl|SDL_)[A-Za-z0-9_]*).*" "\\1" name "${call}")
            list(APPEND weak_names ${name})
        endforeach()
    endforeach()
endforeach()
list(REMOVE_DUPLICATES weak_names)
list(SORT weak_names)
# Declared first, so that no compiler takes a weak name for one it never met.
set(weak_header "/* Made by cmake/Headless.cmake: the GL, EGL and SDL functions the engine calls, weak. */
#include <EGL/egl.h>
#include <GLES2/gl2.h>
#include <SDL2/SDL.h>
")
foreach(name ${weak_names})
    string(APPEND weak_header "#pragma weak ${name}\n")
endforeach()
file(WRITE ${CMAKE_BINARY_DIR}/headless/WeakPlatform.h.new "${weak_header}")
file(COPY_FILE ${CMAKE_BINARY_DIR}/headless/WeakPlatform.h.new ${CMAKE_BINARY_DIR}/headless/WeakPlatform.h
    ONLY_IF_DIFFERENT)
set(WEXOLO_WEAK_PLATFORM_HEADER ${CMAKE_BINARY_DIR}/headless/WeakPlatform.h)
