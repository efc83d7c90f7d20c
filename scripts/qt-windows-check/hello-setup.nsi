; A per-user installer of the check window, as the program's own will be: no administrator needed,
; the files in the user's programs folder, a Start-menu entry, an entry in the installed programs
; list, and an uninstaller that removes all of it. makensis -DDEPLOYED=folder -DOUTPUT=setup.exe
Unicode true
Target amd64-unicode
SetCompressor zlib
!include "MUI2.nsh"

!define PRODUCT "Vérification de Qt pour Windows"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\QtWindowsCheck"
Name "${PRODUCT}"
OutFile "${OUTPUT}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\QtWindowsCheck"

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "French"

Section
    SetShellVarContext current
    SetOutPath "$INSTDIR"
    File "${DEPLOYED}/hello.exe"
    File "${DEPLOYED}/Qt6Core.dll"
    File "${DEPLOYED}/Qt6Gui.dll"
    File "${DEPLOYED}/Qt6Network.dll"
    File "${DEPLOYED}/Qt6Widgets.dll"
    File "${DEPLOYED}/libgcc_s_seh-1.dll"
    File "${DEPLOYED}/libstdc++-6.dll"
    File "${DEPLOYED}/libwinpthread-1.dll"
    SetOutPath "$INSTDIR\platforms"
    File "${DEPLOYED}/platforms/qwindows.dll"
    SetOutPath "$INSTDIR\styles"
    File "${DEPLOYED}/styles/qwindowsvistastyle.dll"
    SetOutPath "$INSTDIR\translations"
    File "${DEPLOYED}/translations/qtbase_fr.qm"
    WriteUninstaller "$INSTDIR\desinstaller.exe"
    CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\hello.exe"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\desinstaller.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\desinstaller.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Only what the installer put there goes: a folder the user chose may hold files of theirs.
Section "Uninstall"
    SetShellVarContext current
    Delete "$SMPROGRAMS\${PRODUCT}.lnk"
    Delete "$INSTDIR\platforms\qwindows.dll"
    RMDir "$INSTDIR\platforms"
    Delete "$INSTDIR\styles\qwindowsvistastyle.dll"
    RMDir "$INSTDIR\styles"
    Delete "$INSTDIR\translations\qtbase_fr.qm"
    RMDir "$INSTDIR\translations"
    Delete "$INSTDIR\hello.exe"
    Delete "$INSTDIR\Qt6Core.dll"
    Delete "$INSTDIR\Qt6Gui.dll"
    Delete "$INSTDIR\Qt6Network.dll"
    Delete "$INSTDIR\Qt6Widgets.dll"
    Delete "$INSTDIR\libgcc_s_seh-1.dll"
    Delete "$INSTDIR\libstdc++-6.dll"
    Delete "$INSTDIR\libwinpthread-1.dll"
    Delete "$INSTDIR\desinstaller.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
