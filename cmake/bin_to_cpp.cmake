# Writes a binary file as a C++ array: cmake -DIN=... -DOUT=... -DNAME=... -P this
file(READ "${IN}" hex HEX)
string(LENGTH "${hex}" hexlen)
math(EXPR size "${hexlen} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n    " bytes "${bytes}")
file(WRITE "${OUT}.tmp"
"// Made by the build from ${IN}; do not edit.
#include \"platform/types.h\"

extern const BYTE ${NAME}[];
extern const DWORD ${NAME}Size;
alignas(4) const BYTE ${NAME}[] = {
    ${bytes}
};
const DWORD ${NAME}Size = ${size};
")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different "${OUT}.tmp" "${OUT}")
