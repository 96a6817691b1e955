# pq7_embed_resources(SCRIPT <file.rc> NAME <symbol> OUTPUT <file.cpp>
#                     [DEPENDS <file>...])
#
# A module's resources as the platform loads them: the resource script
# compiled by the resource compiler (PQ7_WINDRES, run in OUTPUT's folder)
# into a .res file beside OUTPUT, whose bytes OUTPUT then holds as the array
# NAME and its size NAMESize (bin_to_cpp.cmake). DEPENDS: the files the
# script includes.
function(pq7_embed_resources)
    cmake_parse_arguments(PARSE_ARGV 0 arg "" "SCRIPT;NAME;OUTPUT" "DEPENDS")
    if(NOT arg_SCRIPT OR NOT arg_NAME OR NOT arg_OUTPUT OR arg_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "pq7_embed_resources: SCRIPT, NAME and OUTPUT are required; unknown: ${arg_UNPARSED_ARGUMENTS}")
    endif()
    get_filename_component(folder ${arg_OUTPUT} DIRECTORY)
    get_filename_component(stem ${arg_SCRIPT} NAME_WE)
    set(res ${folder}/${stem}.res)
    add_custom_command(
        OUTPUT ${res}
        COMMAND ${PQ7_WINDRES} --preprocessor=cpp -i ${arg_SCRIPT} -O res -o ${res}
        WORKING_DIRECTORY ${folder}
        DEPENDS ${arg_SCRIPT} ${arg_DEPENDS}
        COMMENT "Compiling the resource script ${stem}.rc")
    add_custom_command(
        OUTPUT ${arg_OUTPUT}
        COMMAND ${CMAKE_COMMAND} -DIN=${res} -DOUT=${arg_OUTPUT} -DNAME=${arg_NAME}
                -P ${PROJECT_SOURCE_DIR}/cmake/bin_to_cpp.cmake
        DEPENDS ${res} ${PROJECT_SOURCE_DIR}/cmake/bin_to_cpp.cmake)
endfunction()
