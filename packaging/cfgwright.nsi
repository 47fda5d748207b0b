; SPDX-License-Identifier: GPL-2.0-or-later
; The setup program of Cfgwright for 64-bit Windows (Debian's nsis), which make windows builds
; beside the release archive (cmake/WindowsRelease.cmake):
;
;   makensis -DVERSION=2.5.0 -DFILES=DIR -DICON=FILE.ico -DOUTFILE=SETUP.exe cfgwright.nsi
;
; DIR is the release archive's folder: the programs, skarrow.ini and COPYING.
;
; It installs for the user who runs it, without administrator rights, into
; %LOCALAPPDATA%\Programs\Cfgwright; /AllUsers, from an administrator's prompt, installs for
; every user into Program Files\Cfgwright. /S installs without a window, /D=FOLDER (last,
; unquoted) into another folder. An install over an earlier one goes into its folder. The
; uninstaller removes what the installer wrote and nothing else: the profile in
; HKCU\Software\Vandreth\Cfgwright, remembered passwords and every config stay.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!define PRODUCT Cfgwright
!define PUBLISHER Vandreth
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
; Quake II's .cfg files belong to the game and to text editors: Cfgwright is offered under
; "Open with" through this class and its Applications entry, never made their default program.
!define PROGID "Vandreth.Cfgwright.cfg"
!define APPLICATION_KEY "Software\Classes\Applications\cfgwright.exe"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT} ${VERSION}"
Icon "${ICON}"
UninstallIcon "${ICON}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey ProductName "${PRODUCT}"
VIAddVersionKey ProductVersion "${VERSION}"
VIAddVersionKey FileVersion "${VERSION}"
VIAddVersionKey FileDescription "${PRODUCT} ${VERSION} Setup"
VIAddVersionKey CompanyName "${PUBLISHER}"
VIAddVersionKey LegalCopyright "Copyright (C) 2026 Vandreth; GNU GPL version 2 or later"

; Per user unless /AllUsers is given; the folder of an earlier install in the same hive comes
; before the default one.
!define MULTIUSER_EXECUTIONLEVEL Standard
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "${PRODUCT}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME InstallLocation
!define MULTIUSER_MUI
!include MultiUser.nsh
!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
; The licence grants rights and asks for no consent: the page informs and goes on with Next.
!define MUI_LICENSEPAGE_TEXT_TOP "${PRODUCT} ${VERSION} is free software under the GNU \
    General Public License, version 2 or later."
!define MUI_LICENSEPAGE_TEXT_BOTTOM "You may use ${PRODUCT} without accepting the licence; \
    it sets the terms on which you may copy, change and pass it on."
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!insertmacro MUI_PAGE_LICENSE "${FILES}/COPYING"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\cfgwright.exe"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE English

; FOREACH_FILE MACRO: MACRO for each file of the install folder but the uninstaller.
!macro FOREACH_FILE MACRO
    !insertmacro ${MACRO} cfgwright.exe
    !insertmacro ${MACRO} cfgwright-cli.exe
    !insertmacro ${MACRO} skarrow.ini
    !insertmacro ${MACRO} COPYING
!macroend
!macro INSTALL_FILE NAME
    File "${FILES}/${NAME}"
!macroend
!macro REMOVE_FILE NAME
    Delete "$INSTDIR\${NAME}"
!macroend

; What /D= gave, which MultiUser's start would replace with its own default.
Var GivenFolder

Function .onInit
    StrCpy $GivenFolder $INSTDIR
    !insertmacro MULTIUSER_INIT
    ${If} $GivenFolder != ""
        StrCpy $INSTDIR $GivenFolder
    ${EndIf}
FunctionEnd

; Tells Explorer that the file classes changed, so "Open with" lists Cfgwright at once.
!macro NOTIFY_ASSOCIATIONS
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
!macroend

Section
    SetOutPath "$INSTDIR"
    !insertmacro FOREACH_FILE INSTALL_FILE
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\cfgwright.exe"

    ; SHCTX is the hive of the install: HKCU for one user, HKLM for all.
    WriteRegStr SHCTX "${UNINSTALL_KEY}" DisplayName "${PRODUCT}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" DisplayVersion "${VERSION}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" Publisher "${PUBLISHER}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" InstallLocation "$INSTDIR"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" DisplayIcon "$INSTDIR\cfgwright.exe,0"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" UninstallString '"$INSTDIR\uninstall.exe"'
    WriteRegStr SHCTX "${UNINSTALL_KEY}" QuietUninstallString '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" NoModify 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" NoRepair 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" EstimatedSize $0

    WriteRegStr SHCTX "Software\Classes\${PROGID}" "" "Quake II server config"
    WriteRegStr SHCTX "Software\Classes\${PROGID}\DefaultIcon" "" "$INSTDIR\cfgwright.exe,0"
    WriteRegStr SHCTX "Software\Classes\${PROGID}\shell\open\command" "" \
        '"$INSTDIR\cfgwright.exe" "%1"'
    WriteRegNone SHCTX "Software\Classes\.cfg\OpenWithProgids" "${PROGID}"
    WriteRegStr SHCTX "${APPLICATION_KEY}" FriendlyAppName "${PRODUCT}"
    WriteRegStr SHCTX "${APPLICATION_KEY}\shell\open\command" "" '"$INSTDIR\cfgwright.exe" "%1"'
    WriteRegStr SHCTX "${APPLICATION_KEY}\SupportedTypes" .cfg ""
    !insertmacro NOTIFY_ASSOCIATIONS
SectionEnd

Function un.onInit
    !insertmacro MULTIUSER_UNINIT
    ; The uninstaller of the install for all users is that one's, however it is started.
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" InstallLocation
    ${If} $0 == $INSTDIR
    ${AndIf} $MultiUser.InstallMode != AllUsers
        ${If} $MultiUser.Privileges == Admin
        ${OrIf} $MultiUser.Privileges == Power
            Call un.MultiUser.InstallMode.AllUsers
        ${Else}
            MessageBox MB_OK|MB_ICONSTOP "${PRODUCT} is installed for all users: only an \
                administrator can uninstall it." /SD IDOK
            Quit
        ${EndIf}
    ${EndIf}
FunctionEnd

Section Uninstall
    !insertmacro FOREACH_FILE REMOVE_FILE
    ; This is the uninstaller's copy in the temporary folder, which the uninstaller started as it
    ; ended; a program that runs can't be deleted, so it gets five seconds to end.
    StrCpy $0 0
    ${Do}
        ClearErrors
        Delete "$INSTDIR\uninstall.exe"
        ${IfNot} ${Errors}
        ${OrIf} $0 >= 50
            ${ExitDo}
        ${EndIf}
        IntOp $0 $0 + 1
        Sleep 100
    ${Loop}
    ; Only when empty: a config saved into the folder stays, and so does the folder.
    RMDir "$INSTDIR"
    Delete "$SMPROGRAMS\${PRODUCT}.lnk"

    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
    DeleteRegKey SHCTX "Software\Classes\${PROGID}"
    DeleteRegKey SHCTX "${APPLICATION_KEY}"
    DeleteRegValue SHCTX "Software\Classes\.cfg\OpenWithProgids" "${PROGID}"
    DeleteRegKey /ifempty SHCTX "Software\Classes\.cfg\OpenWithProgids"
    DeleteRegKey /ifempty SHCTX "Software\Classes\.cfg"
    !insertmacro NOTIFY_ASSOCIATIONS
SectionEnd
