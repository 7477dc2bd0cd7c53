# Runs the asset generator and compares what it writes byte for byte.
#   MODE=reproducible: two runs into two folders must be identical.
#   MODE=committed:    one run must equal the committed Resources/, docs/assets.png and frames.txt.
# Inputs: ASSETGEN (the program), WORK (a scratch folder), SOURCE_DIR (the repository, committed mode).

function(run_generator dir)
    file(REMOVE_RECURSE ${dir})
    execute_process(
        COMMAND ${ASSETGEN} --out ${dir}/Resources --contact-sheet ${dir}/docs/assets.png
                --manifest ${dir}/tools/assetgen/frames.txt
        RESULT_VARIABLE rc ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "assetgen failed (${rc}): ${err}")
    endif()
endfunction()

# Every file of `generated` must exist under `expected` with the same bytes.
function(compare_tree generated expected hint)
    file(GLOB_RECURSE files RELATIVE ${generated} ${generated}/*)
    list(SORT files)
    list(LENGTH files count)
    if(count EQUAL 0)
        message(FATAL_ERROR "assetgen wrote nothing under ${generated}")
    endif()
    set(bad "")
    foreach(f ${files})
        if(NOT EXISTS ${expected}/${f})
            list(APPEND bad "missing: ${f}")
        else()
            execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${generated}/${f} ${expected}/${f}
                RESULT_VARIABLE differs)
            if(NOT differs EQUAL 0)
                list(APPEND bad "differs: ${f}")
            endif()
        endif()
    endforeach()
    if(bad)
        string(REPLACE ";" "\n  " report "${bad}")
        message(FATAL_ERROR "${hint}\n  ${report}")
    endif()
    message(STATUS "${count} files identical")
endfunction()

if(MODE STREQUAL "reproducible")
    run_generator(${WORK}/a)
    run_generator(${WORK}/b)
    compare_tree(${WORK}/a ${WORK}/b "two runs of assetgen differ:")
    file(GLOB_RECURSE second RELATIVE ${WORK}/b ${WORK}/b/*)
    file(GLOB_RECURSE first RELATIVE ${WORK}/a ${WORK}/a/*)
    list(LENGTH first n1)
    list(LENGTH second n2)
    if(NOT n1 EQUAL n2)
        message(FATAL_ERROR "two runs of assetgen wrote ${n1} and ${n2} files")
    endif()
elseif(MODE STREQUAL "committed")
    run_generator(${WORK}/run)
    compare_tree(${WORK}/run ${SOURCE_DIR}
        "committed assets are not what the generator writes; run tools/assetgen/generate and commit:")
else()
    message(FATAL_ERROR "MODE must be reproducible or committed")
endif()
