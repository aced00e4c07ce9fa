; SPDX-License-Identifier: MIT
; The Windows edition's installer, made with NSIS's makensis by the build
; (target orbit-installer, which `scripts/windows package` builds):
;   makensis -DVERSION=1.0.0 -DPROGRAMS=<dir of the exes> -DTEXTS=<dir of the texts> -DICON=<.ico>
;            -DOUTFILE=<installer.exe> installer.nsi
;
; It installs for the user who runs it, without administrator rights, into
; %LOCALAPPDATA%\Programs\Orbit Simulator. /AllUsers installs into Program
; Files for everyone, and needs an administrator. /S installs silently, and
; /D=<folder>, last on the command line, picks another folder. The uninstaller
; is listed in Apps & features and takes /S too.

; A 64-bit installer for the 64-bit programs: it runs where they run.
Target amd64-unicode
ManifestDPIAware true
ManifestSupportedOS all
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include FileFunc.nsh
!include LogicLib.nsh
!include MUI2.nsh

!define PRODUCT "Orbit Simulator"
!define PUBLISHER "The Orbit Simulator developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\OrbitSimulator"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} ${VERSION} Setup"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright (c) 2026 ${PUBLISHER}. MIT License."

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\orbit-simulator.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Var AllUsers

; For everyone (/AllUsers) or for the user alone: where the files, the
; shortcut and the uninstaller's entry go. $INSTDIR is already set where /D= was
; given, and in the uninstaller, which runs from the folder it removes.
!macro ChooseInstallMode un
Function ${un}ChooseInstallMode
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/AllUsers" $1
  ${If} ${Errors}
    StrCpy $AllUsers 0
    SetShellVarContext current
    ${If} $INSTDIR == ""
      StrCpy $INSTDIR "$LOCALAPPDATA\Programs\${PRODUCT}"
    ${EndIf}
  ${Else}
    StrCpy $AllUsers 1
    UserInfo::GetAccountType
    Pop $1
    ${If} $1 != "Admin"
      MessageBox MB_ICONSTOP "Installing for all users needs an administrator." /SD IDOK
      SetErrorLevel 740
      Quit
    ${EndIf}
    SetShellVarContext all
    ${If} $INSTDIR == ""
      StrCpy $INSTDIR "$PROGRAMFILES64\${PRODUCT}"
    ${EndIf}
  ${EndIf}
FunctionEnd
!macroend
!insertmacro ChooseInstallMode ""
!insertmacro ChooseInstallMode "un."

Function .onInit
  Call ChooseInstallMode
FunctionEnd

Function un.onInit
  Call un.ChooseInstallMode
FunctionEnd

Section "Install"
  SetOutPath "$INSTDIR"
  File "${PROGRAMS}\orbit-simulator.exe"
  File "${PROGRAMS}\orbit-snapshot.exe"
  File "${TEXTS}\LICENSE.txt"
  File "${TEXTS}\README.txt"
  File "${TEXTS}\THIRD-PARTY-NOTICES.txt"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\orbit-simulator.exe"

  ; Apps & features lists the program from here, under HKLM for everyone or
  ; HKCU for the user alone; the uninstaller is told which.
  ${If} $AllUsers == 1
    StrCpy $1 " /AllUsers"
  ${Else}
    StrCpy $1 ""
  ${EndIf}
  ${GetSize} "$INSTDIR" "/S=0K" $2 $3 $4
  !macro WriteUninstallEntries ROOT
    WriteRegStr ${ROOT} "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr ${ROOT} "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr ${ROOT} "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr ${ROOT} "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\orbit-simulator.exe"
    WriteRegStr ${ROOT} "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr ${ROOT} "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"$1'
    WriteRegStr ${ROOT} "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S$1'
    WriteRegDWORD ${ROOT} "${UNINSTALL_KEY}" "EstimatedSize" $2
    WriteRegDWORD ${ROOT} "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD ${ROOT} "${UNINSTALL_KEY}" "NoRepair" 1
  !macroend
  ${If} $AllUsers == 1
    !insertmacro WriteUninstallEntries HKLM
  ${Else}
    !insertmacro WriteUninstallEntries HKCU
  ${EndIf}
SectionEnd

Section "Uninstall"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  !macro DeleteInstalled NAME
    Delete "$INSTDIR\${NAME}"
  !macroend
  !insertmacro DeleteInstalled "orbit-simulator.exe"
  !insertmacro DeleteInstalled "orbit-snapshot.exe"
  !insertmacro DeleteInstalled "LICENSE.txt"
  !insertmacro DeleteInstalled "README.txt"
  !insertmacro DeleteInstalled "THIRD-PARTY-NOTICES.txt"
  Delete "$INSTDIR\uninstall.exe"
  ; Only if empty: files the user put there stay, with their folder.
  RMDir "$INSTDIR"
  ${If} $AllUsers == 1
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ${Else}
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    ; The user's Programs folder, if the install made it and nothing else
    ; is in it now.
    RMDir "$LOCALAPPDATA\Programs"
  ${EndIf}
SectionEnd
