# Fails unless the module calls FIXMUL directly (the point mapping does, for
# every point) and never through the procedure linkage table.
# Run as: cmake -DOBJDUMP=... -DMODULE=... -P this
execute_process(COMMAND ${OBJDUMP} -d --no-show-raw-insn ${MODULE}
    OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "objdump failed on ${MODULE}")
endif()
string(REGEX MATCHALL "call[^\n]*<FIXMUL@plt>" through "${listing}")
string(REGEX MATCHALL "call[^\n]*<FIXMUL>" direct "${listing}")
list(LENGTH through throughCount)
list(LENGTH direct directCount)
if(throughCount GREATER 0)
    message(FATAL_ERROR "${throughCount} calls of FIXMUL through the PLT in ${MODULE}")
endif()
if(directCount EQUAL 0)
    message(FATAL_ERROR "no direct call of FIXMUL in ${MODULE}")
endif()
message(STATUS "${directCount} direct calls of FIXMUL, none through the PLT")
