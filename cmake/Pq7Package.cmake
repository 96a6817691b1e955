# cpack -G DEB: two packages that follow Debian's rules, for /usr.
#   pathsq7      the program, the platform library, the module, the viewer
#                procedure set, the manual page (compressed), the bash
#                completion, the copyright file and the changelog
#   pathsq7-dev  the arithmetic library's headers, static library and CMake
#                and pkg-config files, with their own copyright file and
#                changelog
# cpack builds only the targets the packages hold (PQ7_PACKAGED_TARGETS),
# with one job per processor (or CMAKE_BUILD_PARALLEL_LEVEL), rather than
# every target of the tree with one job.

# The install does not build the whole tree first; cpack builds what it
# packs (Pq7PackageBuild.cmake.in).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_PACKAGE_NAME pathsq7)
set(CPACK_PACKAGE_VENDOR "Pathsq7")
set(CPACK_PACKAGE_CONTACT "Pathsq7 maintainers <maintainers@pathsq7.example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime dev)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://pathsq7.example.org/")

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME pathsq7)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION graphics)
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION
    "path-export module for the Tintorama image editor, with its host
The module writes every pen path of an image editor's document into an EPS
file in the Vectorsmith drawing program's conventions. The package holds the
module, the small platform layer it runs on, and tintorama, a stand-in host
on the command line that exports documents and SVG drawings and renders the
exported files with Ghostscript.")
# The dependencies come from what the program and its libraries link.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SHLIBDEPS ON)
# ... and the terminfo library, which the platform loads by name only when
# it meets a terminal, so dpkg-shlibdeps does not see it.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS "libtinfo6")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/lib)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_RECOMMENDS "ghostscript, bash-completion")

set(CPACK_DEBIAN_DEV_PACKAGE_NAME pathsq7-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_COMPONENT_DEV_DESCRIPTION
    "fixed-point arithmetic library of the Pathsq7 path-export module
Integer-only routines on 16.16 and 2.30 fixed-point numbers: products,
quotients, square roots, vector lengths, sine, cosine and arctangent, and
conversions, each in a 32-bit and a 16-bit form that give the same results.
This package holds the headers, the static library and the files that CMake
and pkg-config find it by.")

# Read by cpack when it runs: the build of what it packs.
configure_file(${CMAKE_CURRENT_LIST_DIR}/Pq7PackageBuild.cmake.in ${CMAKE_BINARY_DIR}/Pq7PackageBuild.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/Pq7PackageBuild.cmake)
include(CPack)
