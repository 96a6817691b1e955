# pq7_add_test(<name> LABEL <label> SOURCES <file>...
#              [LIBRARIES <target>...] [DEFINITIONS <definition>...]
#              [DEPENDS <target>...] [LOADS_MODULE] [TIMEOUT <seconds>]
#              [DISCOVERY_TIMEOUT <seconds>])
#
# One test program of GoogleTest cases: built from SOURCES, linked with
# LIBRARIES and GoogleTest's main, each case a test of its own under LABEL
# (unit, e2e or long; see tests/CMakeLists.txt). Headers are found from the
# project's folder ("entry/...", "tests/support/..."). LOADS_MODULE: the program
# loads the built module, whose path it finds in PQ7_MODULE_PATH, so the
# module is built first. DEPENDS: other targets built first (programs the
# test runs, modules it loads).
function(pq7_add_test name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "LOADS_MODULE" "LABEL;TIMEOUT;DISCOVERY_TIMEOUT"
                          "SOURCES;LIBRARIES;DEFINITIONS;DEPENDS")
    if(NOT arg_LABEL OR NOT arg_SOURCES OR arg_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "pq7_add_test(${name}): LABEL and SOURCES are required; unknown: ${arg_UNPARSED_ARGUMENTS}")
    endif()
    add_executable(${name} ${arg_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${arg_LIBRARIES} GTest::gtest_main)
    if(arg_DEFINITIONS)
        target_compile_definitions(${name} PRIVATE ${arg_DEFINITIONS})
    endif()
    if(arg_LOADS_MODULE)
        target_compile_definitions(${name} PRIVATE PQ7_MODULE_PATH="$<TARGET_FILE:pathsq7>")
        add_dependencies(${name} pathsq7)
    endif()
    if(arg_DEPENDS)
        add_dependencies(${name} ${arg_DEPENDS})
    endif()
    set(discovery "")
    if(arg_DISCOVERY_TIMEOUT)
        set(discovery DISCOVERY_TIMEOUT ${arg_DISCOVERY_TIMEOUT})
    endif()
    set(properties LABELS ${arg_LABEL})
    if(arg_TIMEOUT)
        list(APPEND properties TIMEOUT ${arg_TIMEOUT})
    endif()
    gtest_discover_tests(${name} ${discovery} PROPERTIES ${properties})
endfunction()

# pq7_add_fuzz_tests(<name> SHORT_SECONDS <seconds> SEEDS <dir>
#                    [SOURCE <file> LIBRARIES <library>...]
#                    [DICTIONARY <file>] [MAX_LEN <bytes>]
#                    [OPTIONS <libFuzzer option>...])
#
# Two runs of the libFuzzer program <name>_fuzzer: <name>_fuzz_short for
# SHORT_SECONDS with the test command (label fuzz) and <name>_fuzz_long for
# ten minutes on its own (label fuzz-long). The inputs a run finds go to a
# corpus of its own under the build tree, so the starting inputs in SEEDS
# stay as they are. A crash leaves its input beside the corpus. SEEDS and
# DICTIONARY may be named from the folder of the calling CMakeLists.txt;
# MAX_LEN is the longest input tried.
function(pq7_add_fuzz_tests name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "SHORT_SECONDS;SEEDS;SOURCE;DICTIONARY;MAX_LEN" "OPTIONS;LIBRARIES")
    if(NOT arg_SHORT_SECONDS OR NOT arg_SEEDS OR arg_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "pq7_add_fuzz_tests(${name}): SHORT_SECONDS and SEEDS are required; unknown: ${arg_UNPARSED_ARGUMENTS}")
    endif()
    get_filename_component(seeds ${arg_SEEDS} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    set(options)
    if(arg_DICTIONARY)
        get_filename_component(dictionary ${arg_DICTIONARY} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
        list(APPEND options -dict=${dictionary})
    endif()
    if(arg_MAX_LEN)
        list(APPEND options -max_len=${arg_MAX_LEN})
    endif()
    list(APPEND options ${arg_OPTIONS})
    # With SOURCE, the harness ${name}_fuzzer is built here from it, linked
    # with LIBRARIES and libFuzzer's driver.
    if(arg_SOURCE)
        add_executable(${name}_fuzzer ${arg_SOURCE})
        target_include_directories(${name}_fuzzer PRIVATE ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name}_fuzzer PRIVATE ${arg_LIBRARIES})
        target_link_options(${name}_fuzzer PRIVATE -fsanitize=fuzzer)
    endif()
    set(corpus ${CMAKE_CURRENT_BINARY_DIR}/corpus/${name})
    file(MAKE_DIRECTORY ${corpus})
    foreach(run IN ITEMS short long)
        if(run STREQUAL short)
            set(seconds ${arg_SHORT_SECONDS})
            set(label fuzz)
        else()
            set(seconds 600)
            set(label fuzz-long)
        endif()
        add_test(NAME ${name}_fuzz_${run}
            COMMAND ${name}_fuzzer ${options} -max_total_time=${seconds} -timeout=20 -rss_limit_mb=3072
                    -print_final_stats=1 -artifact_prefix=${CMAKE_CURRENT_BINARY_DIR}/ ${corpus} ${seeds})
        set_tests_properties(${name}_fuzz_${run} PROPERTIES LABELS ${label})
    endforeach()
endfunction()
