# 64-bit ARM Linux with Debian's cross compilers; its programs run under qemu-aarch64-static.
tc_packages=(gcc-aarch64-linux-gnu g++-aarch64-linux-gnu qemu-user-static)
tc_cc=aarch64-linux-gnu-gcc
tc_cxx=aarch64-linux-gnu-g++
tc_ar=aarch64-linux-gnu-ar
tc_ranlib=aarch64-linux-gnu-ranlib
tc_cflags="-O2 -fPIC"
tc_cmake_args=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/aarch64-linux-gnu.cmake")
# A headless world needs no sound library.
tc_libs=(zlib libpng freetype sqlite3 pugixml sdl2)
tc_sqlite_defines=""
