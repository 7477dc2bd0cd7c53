# The fuzz build: clang with the instrumentation of libFuzzer's harnesses (coverage, AddressSanitizer,
# UndefinedBehaviorSanitizer), so that coverage and checks reach inside the readers' libraries.
tc_packages=(clang libclang-rt-14-dev llvm)
tc_cc=clang
tc_cxx=clang++
tc_ar=llvm-ar
tc_ranlib=llvm-ranlib
tc_cflags="-O1 -g -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined"
tc_cmake_args=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
tc_libs=(zlib libpng freetype sqlite3 pugixml)
tc_sqlite_defines=""
