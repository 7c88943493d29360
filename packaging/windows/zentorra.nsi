; The Windows installer, made on Linux with Debian's NSIS (package nsis) by scripts/windows-check.sh:
;   makensis -DVERSION=0.1 -DFILE_VERSION=0.1.0.0 -DSTAGE=/path/to/stage \
;            -DOUTFILE=/path/to/zentorra-setup-0.1.exe zentorra.nsi
; STAGE is a `cmake --install` of the Windows build: bin\zentorra-batch.exe and share\doc\zentorra.
; With -DWEB=1 the browser edition in STAGE\web goes in too, with a Start-menu entry that opens it.
; A per-user install that needs no administrator; the uninstaller takes away everything it put.

; A 64-bit installer for the 64-bit programs; it also runs where Wine has no 32-bit half.
Target amd64-unicode
!include "MUI2.nsh"

!ifndef VERSION | FILE_VERSION | STAGE | OUTFILE
  !error "VERSION, FILE_VERSION (four numbers), STAGE and OUTFILE must be defined"
!endif

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Zentorra"
!define MENU_FOLDER "$SMPROGRAMS\Zentorra"

Name "Zentorra ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Zentorra"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel user
SetCompressor /SOLID lzma
VIProductVersion "${FILE_VERSION}"
VIAddVersionKey /LANG=2052 "ProductName" "Zentorra"
VIAddVersionKey /LANG=2052 "FileDescription" "Zentorra ${VERSION} 安装程序"
VIAddVersionKey /LANG=2052 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=2052 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=2052 "CompanyName" "The Zentorra developers"
VIAddVersionKey /LANG=2052 "LegalCopyright" "MIT License"

!define MUI_ICON "${__FILEDIR__}/zentorra.ico"
!define MUI_UNICON "${__FILEDIR__}/zentorra.ico"
!insertmacro MUI_PAGE_LICENSE "${STAGE}/share/doc/zentorra/LICENSE"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "SimpChinese"
!insertmacro MUI_LANGUAGE "English"

Section "Zentorra"
  SetOutPath "$INSTDIR"
  File "${STAGE}/bin/zentorra-batch.exe"
  File "${__FILEDIR__}/zentorra.ico"
  SetOutPath "$INSTDIR\doc"
  File "${STAGE}/share/doc/zentorra/manual.html"
  File "${STAGE}/share/doc/zentorra/README.md"
  File "${STAGE}/share/doc/zentorra/LICENSE"
!ifdef WEB
  SetOutPath "$INSTDIR\web"
  File /r "${STAGE}/web/*"
!endif
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateDirectory "${MENU_FOLDER}"
  ; The batch command is run from a console; this opens one in the program's folder.
  CreateShortcut "${MENU_FOLDER}\Zentorra 批量计算 (命令行).lnk" "$SYSDIR\cmd.exe" \
    '/k cd /d "$INSTDIR" && zentorra-batch.exe --help' "$INSTDIR\zentorra.ico"
  CreateShortcut "${MENU_FOLDER}\Zentorra 使用说明.lnk" "$INSTDIR\doc\manual.html"
!ifdef WEB
  CreateShortcut "${MENU_FOLDER}\Zentorra (浏览器版).lnk" "$INSTDIR\web\index.html" "" "$INSTDIR\zentorra.ico"
!endif
  CreateShortcut "${MENU_FOLDER}\卸载 Zentorra.lnk" "$INSTDIR\uninstall.exe"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Zentorra ${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "The Zentorra developers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\zentorra.ico"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  ; Only what the installer put, named one by one, so that a folder chosen by mistake keeps
  ; whatever else it holds.
  Delete "$INSTDIR\zentorra-batch.exe"
  Delete "$INSTDIR\zentorra.ico"
  Delete "$INSTDIR\doc\manual.html"
  Delete "$INSTDIR\doc\README.md"
  Delete "$INSTDIR\doc\LICENSE"
  RMDir "$INSTDIR\doc"
  RMDir /r "$INSTDIR\web"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "${MENU_FOLDER}\*.lnk"
  RMDir "${MENU_FOLDER}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ; The recent files of the desktop program.
  DeleteRegKey HKCU "Software\Zentorra"
SectionEnd
