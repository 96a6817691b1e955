# Fails when a source of the module includes anything of the platform layer
# but the module's view of it (the platform's own calls and records), or
# anything of the stand-in host or the tests: a module reaches the outside
# world only through platform calls and the host's records. Also fails when
# it finds too few sources to mean anything.
# Run as: cmake -DROOT=<the project's folder> -P this
set(module_folders entry export output fixmath/exports resources)
# The module's view of the platform.
set(platform_view types kernel user commdlg farptr)
# What else a module source may include by a quoted name: the module's own
# folders, the arithmetic library and the resource ids beside the script.
set(own_prefix "^(entry|export|output|fixmath|resources)/")

set(sources "")
foreach(folder IN LISTS module_folders)
    file(GLOB_RECURSE found "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp" "${ROOT}/${folder}/*.rc")
    list(APPEND sources ${found})
endforeach()
list(LENGTH sources count)
if(count LESS 20)
    message(FATAL_ERROR "only ${count} module sources under ${ROOT}: the folders are missing")
endif()

set(bad "")
foreach(source IN LISTS sources)
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include")
    file(RELATIVE_PATH name "${ROOT}" "${source}")
    foreach(line IN LISTS includes)
        if(line MATCHES "include[ \t]*[\"<]([^\">]+)[\">]")
            set(included "${CMAKE_MATCH_1}")
        else()
            list(APPEND bad "${name}: ${line}")
            continue()
        endif()
        if(included MATCHES "^platform/([a-z_0-9]+)\\.h$")
            list(FIND platform_view "${CMAKE_MATCH_1}" position)
            if(position EQUAL -1)
                list(APPEND bad "${name}: ${included}")
            endif()
        elseif(line MATCHES "\"" AND NOT included MATCHES "${own_prefix}" AND
               NOT included STREQUAL "resource_ids.h")
            list(APPEND bad "${name}: ${included}")
        elseif(included MATCHES "^(host|tests|platform)/")
            list(APPEND bad "${name}: ${included}")
        endif()
    endforeach()
endforeach()
if(bad)
    string(REPLACE ";" "\n" shown "${bad}")
    message(FATAL_ERROR "module sources that include what the module may not see:\n${shown}")
endif()
message(STATUS "${count} module sources, each including only the module's view of the platform")
