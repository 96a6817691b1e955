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
