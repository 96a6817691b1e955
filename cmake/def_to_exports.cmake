# Reads a module definition file and writes
#   OUT_MAP: the linker version script (exactly the exports, plus the header)
#   OUT_CPP: the module header with the name, description, flags, heap size
#            and the ordinal table.
# Run as: cmake -DDEF=... -DOUT_MAP=... -DOUT_CPP=... -DENTRY=... -P this
file(STRINGS "${DEF}" lines)
set(in_exports FALSE)
set(names "")
set(table "")
set(count 0)
set(heap 0)
set(module_name "")
set(description "")
set(flags "")
foreach(line IN LISTS lines)
    string(REGEX REPLACE ";.*$" "" line "${line}")
    string(STRIP "${line}" line)
    if(line STREQUAL "")
        continue()
    endif()
    if(line MATCHES "^LIBRARY[ \t]+([A-Za-z0-9_]+)")
        set(module_name "${CMAKE_MATCH_1}")
        list(APPEND flags "MODULE_FLAG_LIBRARY")
    elseif(line MATCHES "^DESCRIPTION[ \t]+'([^']*)'")
        set(description "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^HEAPSIZE[ \t]+([0-9]+)")
        set(heap "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^DATA[ \t].*SINGLE")
        list(APPEND flags "MODULE_FLAG_SINGLEDATA")
    elseif(line MATCHES "^EXPORTS")
        set(in_exports TRUE)
    elseif(in_exports AND line MATCHES "^([A-Za-z_][A-Za-z0-9_]*)[ \t]+@([0-9]+)")
        list(APPEND names "${CMAKE_MATCH_1}")
        string(APPEND table "    {${CMAKE_MATCH_2}, \"${CMAKE_MATCH_1}\"},\n")
        math(EXPR count "${count} + 1")
    elseif(line MATCHES "^[A-Z]+")
        set(in_exports FALSE)
    endif()
endforeach()
if(module_name STREQUAL "" OR count EQUAL 0)
    message(FATAL_ERROR "${DEF}: no LIBRARY name or no EXPORTS")
endif()
string(JOIN " | " flag_expr ${flags})
set(map "{\n  global:\n")
foreach(n IN LISTS names)
    string(APPEND map "    ${n};\n")
endforeach()
string(APPEND map "    MODULE_HEADER;\n  local:\n    *;\n};\n")
file(WRITE "${OUT_MAP}.tmp" "${map}")
file(WRITE "${OUT_CPP}.tmp"
"// Made by the build from the module definition file; do not edit.
#include \"platform/module_header.h\"

INT16 ${ENTRY}(HINSTANCE instance, WORD dataSegment, WORD heapSize, LPCSTR commandLine);
extern const BYTE moduleResources[];
extern const DWORD moduleResourcesSize;

namespace {
const ModuleExport moduleExports[] = {
${table}};
}  // namespace

extern \"C\" __attribute__((visibility(\"default\"))) const ModuleHeader MODULE_HEADER = {
    MODULE_HEADER_MAGIC,
    MODULE_HEADER_VERSION,
    ${flag_expr},
    \"${module_name}\",
    \"${description}\",
    ${heap},
    0,
    ${ENTRY},
    moduleExports,
    ${count},
    moduleResources,
    moduleResourcesSize,
};
")
# Only touch the outputs when they change, so that nothing rebuilds needlessly.
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different "${OUT_MAP}.tmp" "${OUT_MAP}")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different "${OUT_CPP}.tmp" "${OUT_CPP}")
