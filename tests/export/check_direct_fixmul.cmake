# Fails if the module calls FIXMUL, or any other routine it exports itself,
# through the procedure linkage table: its own calls go straight to its own
# code. (The point mapping computes FIXMUL's product inline, so there may be
# no call of FIXMUL at all.)
# Run as: cmake -DOBJDUMP=... -DMODULE=... -P this
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${OBJDUMP} -T ${MODULE}
    OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "objdump -T failed on ${MODULE}")
endif()
execute_process(COMMAND ${OBJDUMP} -d --no-show-raw-insn ${MODULE}
    OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "objdump -d failed on ${MODULE}")
endif()
# The functions the module defines and exports (DF .text in the dynamic
# symbol table), by name.
string(REGEX MATCHALL "DF \\.text[^\n]* ([A-Za-z_0-9]+)\n" definedLines "${symbols}")
set(exported "")
foreach(line IN LISTS definedLines)
    string(REGEX REPLACE ".* ([A-Za-z_0-9]+)\n$" "\\1" name "${line}")
    list(APPEND exported ${name})
endforeach()
if(NOT "FIXMUL" IN_LIST exported)
    message(FATAL_ERROR "FIXMUL is not among the module's exported functions: ${exported}")
endif()
set(through "")
foreach(name IN LISTS exported)
    if(listing MATCHES "call[^\n]*<${name}@plt>")
        list(APPEND through ${name})
    endif()
endforeach()
if(through)
    message(FATAL_ERROR "calls through the PLT of the module's own routines: ${through}")
endif()
list(LENGTH exported exportedCount)
message(STATUS "none of the module's ${exportedCount} exported routines is called through the PLT")
