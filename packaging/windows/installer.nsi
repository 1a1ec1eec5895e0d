; The Windows installer of ZUB, made by makensis from the dist folder
; (cmake/windows_dist.cmake gives the defines):
;   VERSION          the version people read (0.1uc)
;   VERSION_NUMBERS  the same as Windows wants it, four numbers (0.1.0.0)
;   STAGE            the folder with everything installed (the portable folder)
;   FILES            a generated script with the macros InstallFiles and
;                    UninstallFiles (the stage's files, one a line) and SIZE_KB
;   TOOLS            the batch file behind the Start menu's "ZUB category tools"
;   OUTFILE          the installer to write
;   ICON             (if given) the program's icon, for the installer too
;
; Its pages: welcome, the licence (LICENSE.txt of the stage), the components
; (the Start-menu entries, a desktop shortcut), the folder, the work, and
; the finish page, whose "Run ZUB" starts the game through the desktop's
; shell, as the user who is logged in, not as the elevated installer.
; It installs into Program Files for every user, and lists its uninstaller
; among the installed programs. /S installs silently, with the Start-menu
; entries and no desktop shortcut; /DESKTOP adds the desktop shortcut;
; /D=FOLDER (last on the line) chooses the folder. Uninstalling removes the
; files it installed, one by one, leaves every user's %APPDATA%\ZUB and says
; so on its last page.
; A 64-bit installer, as the programs are (and Wine runs it without its
; 32-bit half).
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "Sections.nsh"
!include "${FILES}"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\ZUB"
!define START_MENU "$SMPROGRAMS\ZUB"
!define TITLE "ZUB the ultimate scene game"

Name "${TITLE} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\ZUB"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "ZUB ${VERSION}"

VIProductVersion "${VERSION_NUMBERS}"
VIFileVersion "${VERSION_NUMBERS}"
VIAddVersionKey /LANG=1033 "ProductName" "${TITLE}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "The setup program of ${TITLE} ${VERSION}"
VIAddVersionKey /LANG=1033 "CompanyName" "The ZUB developers"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright (c) 2026 the ZUB developers. MIT licence."

!ifdef ICON
  !define MUI_ICON "${ICON}"
  !define MUI_UNICON "${ICON}"
!endif
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_SMALLDESC

!define MUI_WELCOMEPAGE_TEXT "This installs ${TITLE} ${VERSION}, a quiz game for the demo scene, with zubpack, the tool that makes categories of your own.$\r$\n$\r$\nThe game keeps every player's high scores and categories in their own folder, %APPDATA%\ZUB.$\r$\n$\r$\nClick Next to continue."
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Run ZUB"
!define MUI_FINISHPAGE_RUN_FUNCTION RunAsTheUser
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\README.txt"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; Said once the work is done, on the page after it.
!define MUI_FINISHPAGE_TITLE "ZUB is removed"
!define MUI_FINISHPAGE_TEXT "ZUB is removed from this computer.$\r$\n$\r$\nYour high scores and your own categories stay in $APPDATA\ZUB: delete that folder if you no longer want them."
!insertmacro MUI_UNPAGE_FINISH
!insertmacro MUI_LANGUAGE "English"

; The finish page's "Run ZUB". The installer runs elevated, and what it
; starts itself would run as the administrator who typed the password,
; keeping its scores in that account's %APPDATA%. The desktop's shell runs
; as the user who is logged in: it is handed the program to start.
Function RunAsTheUser
  Exec '"$WINDIR\explorer.exe" "$INSTDIR\zub.exe"'
FunctionEnd

Section "ZUB (required)" SectionGame
  SectionIn RO
  SetOutPath "$INSTDIR"
  !insertmacro InstallFiles
  File "${TOOLS}"
  ; The game plays from the user's folder when this file is beside it.
  FileOpen $0 "$INSTDIR\installed.txt" w
  FileWrite $0 "Installed by the ZUB setup program: the game plays from %APPDATA%\ZUB.$\r$\n"
  FileClose $0
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; The installing user's own folder; the game makes it for everyone else
  ; on their first start.
  SetShellVarContext current
  CreateDirectory "$APPDATA\ZUB"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${TITLE}"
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

Section "Start-menu entries" SectionStartMenu
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  CreateDirectory "${START_MENU}"
  CreateShortCut "${START_MENU}\ZUB.lnk" "$INSTDIR\zub.exe" "" "$INSTDIR\zub.exe" 0
  CreateShortCut "${START_MENU}\ZUB folder.lnk" "$INSTDIR\zub.exe" "--open-user-folder" "$INSTDIR\zub.exe" 0 \
    SW_SHOWNORMAL "" "Your high scores and categories: %APPDATA%\ZUB"
  ; A Command Prompt in the user's own folder with zubpack on its PATH: the
  ; batch file finds that folder when it runs, as the user who starts it.
  CreateShortCut "${START_MENU}\ZUB category tools.lnk" "$SYSDIR\cmd.exe" '/k "$INSTDIR\category-tools.cmd"' \
    "$INSTDIR\zubpack.exe" 0 SW_SHOWNORMAL "" "Make categories of your own with zubpack, in %APPDATA%\ZUB"
SectionEnd

Section /o "Desktop shortcut" SectionDesktop
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  CreateShortCut "$DESKTOP\ZUB.lnk" "$INSTDIR\zub.exe" "" "$INSTDIR\zub.exe" 0
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SectionGame} "The game, zubpack, the framework demo and the stock categories."
  !insertmacro MUI_DESCRIPTION_TEXT ${SectionStartMenu} "ZUB, your own ZUB folder and the category tools in the Start menu."
  !insertmacro MUI_DESCRIPTION_TEXT ${SectionDesktop} "A shortcut to ZUB on the desktop."
!insertmacro MUI_FUNCTION_DESCRIPTION_END

; /DESKTOP on the command line chooses the desktop shortcut, for a silent
; install too.
Function .onInit
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/DESKTOP" $1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${SectionDesktop}
  ${EndIf}
FunctionEnd

Section "Uninstall"
  !insertmacro UninstallFiles
  Delete "$INSTDIR\category-tools.cmd"
  Delete "$INSTDIR\installed.txt"
  Delete "$INSTDIR\uninstall.exe"
  ; Only when nothing else is left in it.
  RMDir "$INSTDIR\licences"
  RMDir "$INSTDIR"

  SetShellVarContext all
  Delete "${START_MENU}\ZUB.lnk"
  Delete "${START_MENU}\ZUB folder.lnk"
  Delete "${START_MENU}\ZUB category tools.lnk"
  RMDir "${START_MENU}"
  Delete "$DESKTOP\ZUB.lnk"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"

  SetShellVarContext current
  DetailPrint "Your high scores and categories stay in $APPDATA\ZUB."
SectionEnd
