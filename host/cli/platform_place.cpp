// Compiled into libpq7platform_place.so, a shared object that holds nothing
// but its name: the platform library's place beside the program,
// "$ORIGIN/../lib/pathsq7/libpq7platform.so" (host/cli/CMakeLists.txt).
// tintorama is linked with it before the platform library itself, so that
// the first library the program needs is named by that place, and the
// loader opens the file there at once. The program's second need, of
// "libpq7platform.so", is then met by the library already loaded, and the
// program carries no search path: along one, the loader tries a dozen
// subfolders of each folder before the folder itself, for every library it
// looks for there, the system's own included. This object is never
// installed and never loaded.
