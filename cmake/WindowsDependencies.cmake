# What the Windows build needs that Debian has no MinGW build of, made once per build folder:
# libzip, from its Debian source package, as a static library on MinGW's zlib (deflate and store,
# which GEDZIP archives use; no bzip2, lzma or encryption), and GoogleTest from Debian's
# /usr/src/googletest for the tests. Programs link them statically (-static), so that
# quintolane-cli.exe runs alone.
include(ExternalProject)

set(QUINTOLANE_MINGW_ROOT /usr/x86_64-w64-mingw32)
find_library(QUINTOLANE_MINGW_ZLIB NAMES libz.a REQUIRED)

set(QUINTOLANE_LIBZIP_PREFIX ${PROJECT_BINARY_DIR}/_deps/libzip)
ExternalProject_Add(quintolane_libzip_build
    PREFIX ${QUINTOLANE_LIBZIP_PREFIX}
    SOURCE_DIR ${QUINTOLANE_LIBZIP_PREFIX}/source
    DOWNLOAD_COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/debian-source.sh libzip ${QUINTOLANE_LIBZIP_PREFIX}/source
    CMAKE_ARGS
        -G Ninja
        -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}
        -DCMAKE_BUILD_TYPE=Release
        -DCMAKE_INSTALL_PREFIX=${QUINTOLANE_LIBZIP_PREFIX}/install
        -DCMAKE_INSTALL_LIBDIR=lib
        -DBUILD_SHARED_LIBS=OFF
        -DZLIB_LIBRARY=${QUINTOLANE_MINGW_ZLIB}
        -DZLIB_INCLUDE_DIR=${QUINTOLANE_MINGW_ROOT}/include
        -DENABLE_BZIP2=OFF
        -DENABLE_LZMA=OFF
        -DENABLE_COMMONCRYPTO=OFF
        -DENABLE_GNUTLS=OFF
        -DENABLE_MBEDTLS=OFF
        -DENABLE_OPENSSL=OFF
        -DENABLE_WINDOWS_CRYPTO=OFF
        -DBUILD_TOOLS=OFF
        -DBUILD_REGRESS=OFF
        -DBUILD_EXAMPLES=OFF
        -DBUILD_DOC=OFF
    BUILD_BYPRODUCTS ${QUINTOLANE_LIBZIP_PREFIX}/install/lib/libzip.a
    UPDATE_DISCONNECTED ON)

# Linked like the pkg-config targets of the other builds: Quintolane::libzip and Quintolane::zlib.
add_library(quintolane_zlib INTERFACE)
add_library(Quintolane::zlib ALIAS quintolane_zlib)
target_link_libraries(quintolane_zlib INTERFACE ${QUINTOLANE_MINGW_ZLIB})

add_library(quintolane_libzip INTERFACE)
add_library(Quintolane::libzip ALIAS quintolane_libzip)
add_dependencies(quintolane_libzip quintolane_libzip_build)
target_include_directories(quintolane_libzip SYSTEM INTERFACE ${QUINTOLANE_LIBZIP_PREFIX}/install/include)
target_compile_definitions(quintolane_libzip INTERFACE ZIP_STATIC)
target_link_libraries(quintolane_libzip INTERFACE ${QUINTOLANE_LIBZIP_PREFIX}/install/lib/libzip.a
                                                  Quintolane::zlib advapi32)

if(QUINTOLANE_BUILD_TESTS)
    set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest ${PROJECT_BINARY_DIR}/_deps/googletest EXCLUDE_FROM_ALL SYSTEM)
endif()

# Every program runs alone: the C and C++ runtimes and the threads library inside the .exe.
add_link_options(-static)
