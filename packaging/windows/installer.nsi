; The Windows installer of ZUB, made by makensis from the dist folder
; (cmake/windows_dist.cmake gives the defines):
;   VERSION    the program's version
;   STAGE      the folder with everything installed (the portable folder)
;   FILES      a generated script with the macros InstallFiles and
;              UninstallFiles (the stage's files, one a line) and SIZE_KB
;   OUTFILE    the installer to write
;   ICON       (if given) the program's icon, for the installer too
;
; It installs into Program Files for every user, with a Start-menu folder
; (the game, and the user's own game folder %APPDATA%\ZUB), and lists its
; uninstaller among the installed programs. /S installs silently, /D=FOLDER
; chooses the folder. Uninstalling removes the files it installed, one by
; one, and leaves every user's %APPDATA%\ZUB.
; A 64-bit installer, as the programs are (and Wine runs it without its
; 32-bit half).
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include "MUI2.nsh"
!include "${FILES}"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\ZUB"
!define START_MENU "$SMPROGRAMS\ZUB"

Name "ZUB the ultimate scene game ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\ZUB"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "ZUB ${VERSION}"

!ifdef ICON
  !define MUI_ICON "${ICON}"
  !define MUI_UNICON "${ICON}"
!endif
!define MUI_FINISHPAGE_RUN "$INSTDIR\zub.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Section "ZUB"
  SetOutPath "$INSTDIR"
  !insertmacro InstallFiles
  ; The game plays from the user's folder when this file is beside it.
  FileOpen $0 "$INSTDIR\installed.txt" w
  FileWrite $0 "Installed by the ZUB setup program: the game plays from %APPDATA%\ZUB.$\r$\n"
  FileClose $0
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; The installing user's own folder; the game makes it for everyone else
  ; on their first start.
  SetShellVarContext current
  CreateDirectory "$APPDATA\ZUB"

  SetShellVarContext all
  CreateDirectory "${START_MENU}"
  CreateShortCut "${START_MENU}\ZUB.lnk" "$INSTDIR\zub.exe" "" "$INSTDIR\zub.exe" 0
  CreateShortCut "${START_MENU}\ZUB folder.lnk" "$INSTDIR\zub.exe" "--open-user-folder" "$INSTDIR\zub.exe" 0 \
    SW_SHOWNORMAL "" "Your high scores and categories: %APPDATA%\ZUB"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "ZUB the ultimate scene game"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "The ZUB developers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\zub.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
SectionEnd

Section "Uninstall"
  !insertmacro UninstallFiles
  Delete "$INSTDIR\installed.txt"
  Delete "$INSTDIR\uninstall.exe"
  ; Only when nothing else is left in it.
  RMDir "$INSTDIR\licences"
  RMDir "$INSTDIR"

  SetShellVarContext all
  Delete "${START_MENU}\ZUB.lnk"
  Delete "${START_MENU}\ZUB folder.lnk"
  RMDir "${START_MENU}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"

  SetShellVarContext current
  DetailPrint "Your high scores and categories stay in $APPDATA\ZUB."
  MessageBox MB_OK|MB_ICONINFORMATION \
    "ZUB is removed. Your high scores and your own categories stay in $APPDATA\ZUB: delete that folder if you no longer want them." \
    /SD IDOK
SectionEnd
