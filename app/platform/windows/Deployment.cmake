# The Windows program as its users get it, in the build folder already: a window program (no
# console) with its icon, manifest and version among its resources, and beside it what it loads,
# as Qt looks for it when its DLLs are in the program's folder: the Qt DLLs it links, the runtime
# DLLs of GCC and winpthreads that they link, the platforms/ and styles/ plugins, and Qt's French
# texts in translations/.
set_target_properties(quintolane PROPERTIES WIN32_EXECUTABLE ON)

set(QUINTOLANE_ICO ${QUINTOLANE_ICON_DIR}/quintolane.ico)
set(QUINTOLANE_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/quintolane.manifest)
configure_file(${CMAKE_CURRENT_LIST_DIR}/quintolane.manifest.in ${QUINTOLANE_MANIFEST} @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/quintolane.rc.in ${CMAKE_CURRENT_BINARY_DIR}/quintolane.rc @ONLY)
target_sources(quintolane PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/quintolane.rc)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/quintolane.rc PROPERTIES
    OBJECT_DEPENDS "${QUINTOLANE_ICO};${QUINTOLANE_MANIFEST}")

set(QUINTOLANE_QT_RUNTIME_DIR "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}")
add_custom_command(TARGET quintolane POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory
        $<TARGET_FILE_DIR:quintolane>/platforms $<TARGET_FILE_DIR:quintolane>/styles
        $<TARGET_FILE_DIR:quintolane>/translations
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_RUNTIME_DLLS:quintolane>
        ${QUINTOLANE_QT_RUNTIME_DIR}/libstdc++-6.dll ${QUINTOLANE_QT_RUNTIME_DIR}/libgcc_s_seh-1.dll
        ${QUINTOLANE_QT_RUNTIME_DIR}/libwinpthread-1.dll $<TARGET_FILE_DIR:quintolane>
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin>
        $<TARGET_FILE_DIR:quintolane>/platforms
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin>
        $<TARGET_FILE_DIR:quintolane>/styles
    COMMAND ${CMAKE_COMMAND} -E copy_if_different
        ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS}/qtbase_fr.qm $<TARGET_FILE_DIR:quintolane>/translations
    VERBATIM COMMAND_EXPAND_LISTS)

# The drawing of the icon runs under Wine, with Qt's DLLs from Qt's own folder.
set(QUINTOLANE_ICON_TOOL ${CMAKE_COMMAND} -E env "WINEPATH=${QUINTOLANE_WINEPATH}" ${CMAKE_CROSSCOMPILING_EMULATOR}
    $<TARGET_FILE:quintolane_make_icons>)
