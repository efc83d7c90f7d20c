# Windows x86-64 programs built on Debian with MinGW-w64 (packages g++-mingw-w64-x86-64 and
# libz-mingw-w64-dev), and run under Wine where a build runs what it built (tests, ctest).
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/x86_64-w64-mingw32.cmake ...
# The compilers are those of the posix thread model: std::thread and std::mutex need it, as the
# win32 model of GCC 12 has neither.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QUINTOLANE_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QUINTOLANE_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUINTOLANE_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${QUINTOLANE_MINGW_TRIPLET}-windres)
set(CMAKE_AR ${QUINTOLANE_MINGW_TRIPLET}-gcc-ar-posix CACHE FILEPATH "Archiver")
set(CMAKE_RANLIB ${QUINTOLANE_MINGW_TRIPLET}-gcc-ranlib-posix CACHE FILEPATH "Ranlib")

# Headers and libraries of the target alone (MinGW's own, zlib's, and what CMAKE_PREFIX_PATH or
# CMAKE_FIND_ROOT_PATH add, such as libraries built for it); programs of the build machine.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${QUINTOLANE_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Programs built here run under Wine: through wine-run, which starts them with `wine` and tries a
# second time only when Wine itself failed to start.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run)
