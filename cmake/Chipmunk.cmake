# Chipmunk built from Debian's source package with our own flags, instead of Debian's binary (built
# with its debug checks and banner, and with whatever contraction of a * b + c its CPU's compiler
# chooses). Its maths goes through engine/base/PortableMath, so that every CPU steps the same world.
#
# WEXOLO_CHIPMUNK_SOURCE_DIR: the unpacked source; by default what `scripts/debian-source chipmunk`
# prints (it fetches the package once, and scripts/install-deps has already done so).
set(WEXOLO_CHIPMUNK_SOURCE_DIR "" CACHE PATH "Chipmunk's unpacked Debian source (scripts/debian-source chipmunk)")
if(NOT WEXOLO_CHIPMUNK_SOURCE_DIR)
    execute_process(COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/debian-source chipmunk
        OUTPUT_VARIABLE chipmunk_dir OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE chipmunk_result)
    if(NOT chipmunk_result EQUAL 0 OR NOT EXISTS ${chipmunk_dir}/include/chipmunk/chipmunk.h)
        message(FATAL_ERROR "Chipmunk's source is missing: run scripts/install-deps, or set WEXOLO_CHIPMUNK_SOURCE_DIR")
    endif()
    set(WEXOLO_CHIPMUNK_SOURCE_DIR ${chipmunk_dir} CACHE PATH "Chipmunk's unpacked Debian source" FORCE)
endif()

# The threaded space needs platform threads and is not used.
file(GLOB chipmunk_sources ${WEXOLO_CHIPMUNK_SOURCE_DIR}/src/*.c)
list(FILTER chipmunk_sources EXCLUDE REGEX "cpHastySpace\\.c$")

add_library(portable_math STATIC ${CMAKE_SOURCE_DIR}/engine/base/PortableMath.cpp)
target_include_directories(portable_math PUBLIC ${CMAKE_SOURCE_DIR})

add_library(chipmunk STATIC ${chipmunk_sources})
target_include_directories(chipmunk SYSTEM PUBLIC ${WEXOLO_CHIPMUNK_SOURCE_DIR}/include)
# Its headers' maths names are fixed macros; this header, read first, repoints them at ours.
target_compile_options(chipmunk PUBLIC
    "SHELL:-include ${CMAKE_SOURCE_DIR}/engine/physics/internal/ChipmunkMath.h")
target_compile_definitions(chipmunk PRIVATE NDEBUG)
set_target_properties(chipmunk PROPERTIES C_STANDARD 99 C_EXTENSIONS ON)
target_compile_options(chipmunk PRIVATE -w)
target_link_libraries(chipmunk PUBLIC portable_math)
