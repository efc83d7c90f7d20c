# The window's installer, quintolane-VERSION-setup.exe in the build folder, made by makensis from
# quintolane-setup.nsi.in: the window with what it loads beside it, the tool, the licence, the icon.
find_program(QUINTOLANE_MAKENSIS makensis REQUIRED)
set(QUINTOLANE_SETUP ${PROJECT_BINARY_DIR}/quintolane-${PROJECT_VERSION}-setup.exe)
set(QUINTOLANE_SETUP_ICON ${PROJECT_BINARY_DIR}/app/icons/quintolane.ico)
set(QUINTOLANE_SETUP_LICENCE ${CMAKE_CURRENT_BINARY_DIR}/LICENCE.txt)
configure_file(${CMAKE_CURRENT_LIST_DIR}/quintolane-setup.nsi.in ${CMAKE_CURRENT_BINARY_DIR}/quintolane-setup.nsi.in
    @ONLY)
# The paths of the programs are known once the build's generator is.
file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/quintolane-setup.nsi
    INPUT ${CMAKE_CURRENT_BINARY_DIR}/quintolane-setup.nsi.in)
add_custom_command(
    OUTPUT ${QUINTOLANE_SETUP}
    COMMAND ${QUINTOLANE_MAKENSIS} -V2 -INPUTCHARSET UTF8 ${CMAKE_CURRENT_BINARY_DIR}/quintolane-setup.nsi
    DEPENDS quintolane quintolane-cli quintolane_icons ${CMAKE_CURRENT_BINARY_DIR}/quintolane-setup.nsi
        ${QUINTOLANE_SETUP_LICENCE}
    COMMENT "Making the installer quintolane-${PROJECT_VERSION}-setup.exe"
    VERBATIM)
add_custom_target(quintolane_setup ALL DEPENDS ${QUINTOLANE_SETUP})
