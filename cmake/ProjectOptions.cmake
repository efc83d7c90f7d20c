# What every target of ours builds with: the language level, the checkers chosen for this build
# and the warnings. Link it PRIVATE: quintolane_target_defaults(target).
include(${CMAKE_CURRENT_LIST_DIR}/CompilerWarnings.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/Sanitizers.cmake)

function(quintolane_target_defaults target)
    target_compile_features(${target} PRIVATE cxx_std_20)
    target_link_libraries(${target} PRIVATE quintolane_warnings quintolane_sanitizers)
endfunction()
