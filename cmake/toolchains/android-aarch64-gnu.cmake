# A device configuration where no NDK can be installed (Debian has none): Debian's aarch64 cross
# compilers with ANDROID set, as the NDK's android.toolchain.cmake sets it, and every library looked up
# only in the prefix that `scripts/build-deps aarch64` fills (-DWEXOLO_DEPS_PREFIX=...). It checks what
# a device build configures and compiles; a phone's build uses the NDK's own file (docs/android.md).
include(${CMAKE_CURRENT_LIST_DIR}/aarch64-linux-gnu.cmake)
set(ANDROID ON)
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES WEXOLO_DEPS_PREFIX)
if(WEXOLO_DEPS_PREFIX)
    set(CMAKE_FIND_ROOT_PATH ${WEXOLO_DEPS_PREFIX})
    # pkg-config must not answer with the desktop's own packages.
    set(ENV{PKG_CONFIG_LIBDIR} ${WEXOLO_DEPS_PREFIX}/lib/pkgconfig)
    set(ENV{PKG_CONFIG_PATH} "")
endif()
