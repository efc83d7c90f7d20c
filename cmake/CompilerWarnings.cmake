# Warnings for our own targets, linked PRIVATE so they never reach users of the libraries.
option(QUINTOLANE_WARNINGS_AS_ERRORS "Treat compiler warnings as errors" OFF)

add_library(quintolane_warnings INTERFACE)
add_library(Quintolane::warnings ALIAS quintolane_warnings)

set(QUINTOLANE_CLANG_WARNINGS
    -Wall
    -Wextra
    -Wpedantic
    -Wshadow
    -Wnon-virtual-dtor
    -Wold-style-cast
    -Wcast-align
    -Wunused
    -Woverloaded-virtual
    -Wconversion
    -Wno-sign-conversion
    -Wnull-dereference
    -Wdouble-promotion
    -Wformat=2
    -Wimplicit-fallthrough)
set(QUINTOLANE_GCC_WARNINGS
    ${QUINTOLANE_CLANG_WARNINGS}
    -Wmisleading-indentation
    -Wduplicated-cond
    -Wduplicated-branches
    -Wlogical-op
    -Wuseless-cast)
if(QUINTOLANE_WARNINGS_AS_ERRORS)
    list(APPEND QUINTOLANE_CLANG_WARNINGS -Werror)
    list(APPEND QUINTOLANE_GCC_WARNINGS -Werror)
endif()

target_compile_options(quintolane_warnings INTERFACE
    $<$<CXX_COMPILER_ID:Clang>:${QUINTOLANE_CLANG_WARNINGS}>
    $<$<CXX_COMPILER_ID:GNU>:${QUINTOLANE_GCC_WARNINGS}>)
