# WebAssembly with Debian's emscripten; its system libraries come prebuilt with the package.
tc_packages=(emscripten nodejs)
tc_cc=emcc
tc_cxx=em++
tc_ar=emar
tc_ranlib=emranlib
tc_cflags="-O2"
tc_cmake_args=(-DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
    -DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node)
tc_libs=(zlib libpng freetype sqlite3 pugixml sdl2 sdl2_mixer)
# No threads in a page without cross-origin isolation.
tc_sqlite_defines="-DSQLITE_THREADSAFE=0"
# emcc's JS tools need Debian's node modules, which some node builds do not search.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
