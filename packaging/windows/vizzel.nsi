; The Windows installer: a per-user install without administrator rights,
; the 64-bit program on 64-bit Windows and the 32-bit release elsewhere, a
; Start-menu shortcut, and an entry in the list of installed programs.
; makensis -DVERSION=1.20 -DWIN64_EXE=... -DWIN32_EXE=... -DREADME=... -DOUTFILE=... vizzel.nsi
Unicode true
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include "MUI2.nsh"
!include "x64.nsh"
!include "FileFunc.nsh"

!define PRODUCT "Vizzel"
!define PUBLISHER "Vizzel 開発チーム"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Vizzel"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Vizzel"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
ShowInstDetails nevershow
ShowUninstDetails nevershow
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=1041 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1041 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1041 "FileDescription" "${PRODUCT} ${VERSION} セットアップ"
VIAddVersionKey /LANG=1041 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1041 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1041 "LegalCopyright" "(C) 2026 ${PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\Vizzel.exe"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Japanese"

; A running lens holds its program file (it cannot be opened for writing):
; the user is asked to end it, or a silent run gives up with exit code 2.
!macro EndRunningLens un
Function ${un}EndRunningLens
  retry:
    IfFileExists "$INSTDIR\Vizzel.exe" 0 done
    ClearErrors
    FileOpen $0 "$INSTDIR\Vizzel.exe" a
    IfErrors busy
    FileClose $0
    Goto done
  busy:
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Vizzel が起動しています。Vizzel を終了してから [再試行] を押してください。" /SD IDCANCEL IDRETRY retry
    SetErrorLevel 2
    Quit
  done:
FunctionEnd
!macroend
!insertmacro EndRunningLens ""
!insertmacro EndRunningLens "un."

Function .onInit
  ${If} ${RunningX64}
    SetRegView 64
  ${EndIf}
FunctionEnd

Section "Vizzel"
  Call EndRunningLens
  ; The folder that holds the program's folder may be made by this install
  ; (a new profile has no Programs folder yet): it is noted, and the
  ; uninstaller removes it again if it is empty then. An install over an
  ; earlier one keeps the earlier note.
  ReadRegStr $3 HKCU "${UNINSTALL_KEY}" "MadeFolder"
  ${GetParent} "$INSTDIR" $4
  IfFileExists "$4\*.*" +2 0
    StrCpy $3 "$4"
  SetOutPath "$INSTDIR"
  ${If} ${RunningX64}
    File "/oname=Vizzel.exe" "${WIN64_EXE}"
  ${Else}
    File "/oname=Vizzel.exe" "${WIN32_EXE}"
  ${EndIf}
  File "/oname=readme.txt" "${README}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  SetShellVarContext current
  CreateShortCut "$SMPROGRAMS\Vizzel.lnk" "$INSTDIR\Vizzel.exe" "" "$INSTDIR\Vizzel.exe" 0

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Vizzel.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "MadeFolder" "$3"
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

Section "Uninstall"
  Call un.EndRunningLens
  ReadRegStr $3 HKCU "${UNINSTALL_KEY}" "MadeFolder"
  Delete "$INSTDIR\Vizzel.exe"
  Delete "$INSTDIR\readme.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  StrCmp $3 "" +2 0
    RMDir "$3"
  SetShellVarContext current
  Delete "$SMPROGRAMS\Vizzel.lnk"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
