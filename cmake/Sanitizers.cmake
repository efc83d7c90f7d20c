# The memory and thread checkers, as options on one INTERFACE target that every target of ours
# links PRIVATE: the libraries are built checked, and the programs and tests link the runtimes.
option(QUINTOLANE_ENABLE_ASAN "Build with AddressSanitizer" OFF)
option(QUINTOLANE_ENABLE_UBSAN "Build with UndefinedBehaviorSanitizer" OFF)
option(QUINTOLANE_ENABLE_TSAN "Build with ThreadSanitizer" OFF)

if(QUINTOLANE_ENABLE_TSAN AND QUINTOLANE_ENABLE_ASAN)
    message(FATAL_ERROR "ThreadSanitizer and AddressSanitizer cannot be combined")
endif()

add_library(quintolane_sanitizers INTERFACE)
add_library(Quintolane::sanitizers ALIAS quintolane_sanitizers)

set(QUINTOLANE_SANITIZER_LIST "")
if(QUINTOLANE_ENABLE_ASAN)
    list(APPEND QUINTOLANE_SANITIZER_LIST address)
endif()
if(QUINTOLANE_ENABLE_UBSAN)
    list(APPEND QUINTOLANE_SANITIZER_LIST undefined)
endif()
if(QUINTOLANE_ENABLE_TSAN)
    list(APPEND QUINTOLANE_SANITIZER_LIST thread)
endif()
if(QUINTOLANE_FUZZ)
    # Coverage for the fuzzer in every library it reaches, with the memory checkers on.
    list(APPEND QUINTOLANE_SANITIZER_LIST address undefined)
    target_compile_options(quintolane_sanitizers INTERFACE -fsanitize=fuzzer-no-link)
endif()
list(REMOVE_DUPLICATES QUINTOLANE_SANITIZER_LIST)

if(QUINTOLANE_SANITIZER_LIST)
    list(JOIN QUINTOLANE_SANITIZER_LIST "," QUINTOLANE_SANITIZERS)
    target_compile_options(quintolane_sanitizers INTERFACE
        -fsanitize=${QUINTOLANE_SANITIZERS} -fno-omit-frame-pointer
        $<$<BOOL:${QUINTOLANE_ENABLE_UBSAN}>:-fno-sanitize-recover=undefined>)
    target_link_options(quintolane_sanitizers INTERFACE -fsanitize=${QUINTOLANE_SANITIZERS})
    # With the checkers' code in the way, GCC's optimiser sees reads of values that are never left
    # unset (inside std::regex and std::function among others) and warns of them. The builds
    # without checkers keep that warning, as an error.
    target_compile_options(quintolane_sanitizers INTERFACE $<$<CXX_COMPILER_ID:GNU>:-Wno-maybe-uninitialized>)
endif()
