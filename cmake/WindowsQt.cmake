# The Qt that the Windows window is built against: cross-built from Debian's source package by
# scripts/build-qt-windows.sh, which builds it once per machine (about 5 minutes on 15 cores) and
# later only prints its folder. QUINTOLANE_QT_WINDOWS names another such Qt.
set(QUINTOLANE_QT_WINDOWS "" CACHE PATH "A Qt built for Windows with MinGW-w64 (empty: build-qt-windows.sh's)")
if(QUINTOLANE_QT_WINDOWS STREQUAL "")
    execute_process(
        COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/build-qt-windows.sh
        OUTPUT_VARIABLE qt_folder
        OUTPUT_STRIP_TRAILING_WHITESPACE
        COMMAND_ERROR_IS_FATAL ANY)
    set(QUINTOLANE_QT_WINDOWS ${qt_folder} CACHE PATH "" FORCE)
endif()
# Its libraries and CMake files are the target's; its tools (moc, rcc, uic) are Debian's own Qt's.
list(APPEND CMAKE_FIND_ROOT_PATH ${QUINTOLANE_QT_WINDOWS})
list(APPEND CMAKE_PREFIX_PATH ${QUINTOLANE_QT_WINDOWS}/lib/cmake)
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)

# Programs of the build that Wine runs (the drawing of the icon, the window's tests) find the Qt
# DLLs and the runtime DLLs in Qt's own bin folder through WINEPATH, and Qt finds its plugins and
# texts from there.
string(REPLACE "/" "\\" QUINTOLANE_WINEPATH "Z:${QUINTOLANE_QT_WINDOWS}/bin")
