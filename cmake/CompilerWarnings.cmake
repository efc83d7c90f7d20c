# Warnings for our own targets, linked PRIVATE so they never leak to users of the libraries.
add_library(quintolane_warnings INTERFACE)
target_compile_options(quintolane_warnings INTERFACE
    $<$<CXX_COMPILER_ID:GNU,Clang>:-Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion>)
