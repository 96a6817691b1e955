# Installs the build's arithmetic library into a fresh prefix, then builds and
# runs another project against it, once through the CMake package and once
# through pkg-config.

# run_or_fail(<what failed> [QUIET] COMMAND <command>...): runs the command
# (with QUIET, its standard output kept out of the log) and fails the check
# with the message when it does not succeed.
function(run_or_fail what)
    cmake_parse_arguments(PARSE_ARGV 1 arg "QUIET" "" "COMMAND")
    if(arg_QUIET)
        execute_process(COMMAND ${arg_COMMAND} RESULT_VARIABLE rc OUTPUT_QUIET)
    else()
        execute_process(COMMAND ${arg_COMMAND} RESULT_VARIABLE rc)
    endif()
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "${what}")
    endif()
endfunction()

set(prefix "${WORK}/prefix")
file(REMOVE_RECURSE "${WORK}")
run_or_fail("install failed" QUIET COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${prefix}")
run_or_fail("the consumer project did not configure against the package" QUIET
            COMMAND ${CMAKE_COMMAND} -S "${SOURCE}" -B "${WORK}/consumer" -DCMAKE_PREFIX_PATH=${prefix})
run_or_fail("the consumer project did not build" QUIET COMMAND ${CMAKE_COMMAND} --build "${WORK}/consumer")
run_or_fail("the consumer (CMake package) got wrong results" COMMAND "${WORK}/consumer/consumer")

set(ENV{PKG_CONFIG_PATH} "${prefix}/lib/pkgconfig")
execute_process(COMMAND ${PKG_CONFIG} --cflags --libs pq7fixmath OUTPUT_VARIABLE flags
                RESULT_VARIABLE rc OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "pkg-config does not know pq7fixmath")
endif()
separate_arguments(flags UNIX_COMMAND "${flags}")
run_or_fail("the consumer did not build with pkg-config's flags"
            COMMAND ${CXX} -std=c++20 "${SOURCE}/consumer.cpp" ${flags} -o "${WORK}/consumer-pc")
run_or_fail("the consumer (pkg-config) got wrong results" COMMAND "${WORK}/consumer-pc")
