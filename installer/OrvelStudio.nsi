; Setup of Orvel Studio: a per-machine installation into Program Files with
; the video filter registered, a Start-menu shortcut, an entry in "Apps and
; features" and, as an option, the demo camera.
;
; The build passes (makensis -D...):
;   VERSION    the four-part file version of the deliverables ("1.0.0.0")
;   STAGE_DIR  a folder holding the deliverables to install
;   ICON       the program icon
;   OUT_FILE   the setup program to write
;
; Command line of the setup: /S silent, /D=<folder> (last) the folder,
; /DEMO the demo camera in a silent installation. Of the uninstaller: /S
; silent (the user's settings are kept then).

Unicode true
ManifestDPIAware true
RequestExecutionLevel admin
SetCompressor /SOLID lzma
; A file that cannot be written stops the installation; it is never skipped.
AllowSkipFiles off

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "Sections.nsh"

!ifndef VERSION | STAGE_DIR | ICON | OUT_FILE
  !error "VERSION, STAGE_DIR, ICON and OUT_FILE must be defined"
!endif

!define PRODUCT "Orvel Studio"
!define PUBLISHER "Orvel"
!define PROGRAM_EXE "OrvelStudio.exe"
!define UNINSTALLER "Uninstall.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\OrvelStudio"
!define SETTINGS_KEY "Software\Orvel\Orvel Studio"
!define COMPANY_KEY "Software\Orvel"
!define SHORTCUT "$SMPROGRAMS\${PRODUCT}.lnk"
; The main frame's window class: a running viewer has one such window.
!define VIEWER_WINDOW_CLASS "OrvelFrameWnd"
!define SETUP_MUTEX "Global\OrvelStudioSetup"
!define FILTER_CLSID "{2C246204-78C1-47DD-8899-A5BBADC7BAE8}"
!define LEGACY_FILTER_CATEGORY "{083863F1-70DE-11d0-BD40-00A0C911CE86}"
; The classes of the demo devices library.
!define DEMO_CAMERA_CLSID "{5F659AFB-62CD-48E8-B141-F79D905AD04A}"
!define HD_CAPTURE_SOURCE_CLSID "{44A8B5C7-13B6-4211-BD40-35B629D9E6DF}"
!define DEMO_CROSSBAR_CLSID "{3E3CB08A-803F-447A-B977-E0B1459007B4}"
!define COLOUR_CONVERTER_CLSID "{C798DBA1-23EA-45AF-8659-B2F0834DF355}"
!define NV12_CONVERTER_CLSID "{447C1D7E-227B-4487-9D95-940B15FF7CFB}"
; The DirectShow categories our libraries list their filters in.
!define VIDEO_INPUT_CATEGORY "{860BB310-5D01-11d0-BD3B-00A0C911CE86}"
!define CROSSBAR_CATEGORY "{A799A801-A46D-11D0-A18C-00A02401DCD4}"
!define ERROR_ALREADY_EXISTS 183

Name "${PRODUCT}"
OutFile "${OUT_FILE}"
; A 32-bit program: on 64-bit Windows this is "Program Files (x86)".
InstallDir "$PROGRAMFILES\${PRODUCT}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"
ShowInstDetails nevershow
ShowUninstDetails nevershow

VIProductVersion "${VERSION}"
VIFileVersion "${VERSION}"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "FileDescription" "${PRODUCT} Setup"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "LegalCopyright" "Copyright ${PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_FINISHPAGE_RUN "$INSTDIR\${PROGRAM_EXE}"

!insertmacro MUI_PAGE_WELCOME
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE DirectoryLeave
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The program's eight languages. The first is the one shown when the
; user's interface language is none of them; otherwise setup takes the
; user's language (by its primary language: Belgian French gets French).
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "German"
!insertmacro MUI_LANGUAGE "Dutch"
!insertmacro MUI_LANGUAGE "French"
!insertmacro MUI_LANGUAGE "Italian"
!insertmacro MUI_LANGUAGE "Danish"
!insertmacro MUI_LANGUAGE "Norwegian"
!insertmacro MUI_LANGUAGE "Swedish"

!include "lang\en_gb.nsh"
!include "lang\de.nsh"
!include "lang\nl_be.nsh"
!include "lang\fr_be.nsh"
!include "lang\it.nsh"
!include "lang\da.nsh"
!include "lang\nb.nsh"
!include "lang\sv.nsh"

Var previousLocation
Var setupMutex

!include "removal.nsh"
!insertmacro SHARED_FUNCTIONS ""
!insertmacro SHARED_FUNCTIONS "un."

;--------------------------------------------------------------------------
; Setup

; True (1 in $0) when setup can create files in the folder $INSTDIR.
Function CanWriteInstallFolder
  ClearErrors
  CreateDirectory "$INSTDIR"
  FileOpen $0 "$INSTDIR\write-check.tmp" w
  ${If} ${Errors}
    StrCpy $0 0
  ${Else}
    FileClose $0
    Delete "$INSTDIR\write-check.tmp"
    StrCpy $0 1
  ${EndIf}
FunctionEnd

Function DirectoryLeave
  Call CanWriteInstallFolder
  ${If} $0 = 0
    RMDir "$INSTDIR"
    MessageBox MB_OK|MB_ICONSTOP "$(NoWriteAccess)"
    Abort
  ${EndIf}
FunctionEnd

; Undoes this run after a failure: nothing stays half-installed. The
; user's settings are not touched.
Function RollBack
  Call RemoveInstallation
  MessageBox MB_OK|MB_ICONSTOP "$(RegistrationFailed)" /SD IDOK
  SetErrorLevel 4
  Quit
FunctionEnd

Section "${PRODUCT}" SectionProgram
  SectionIn RO
  StrCpy $R0 "$(ViewerRunningSetup)"
  Call WaitForViewerClosed
  Call CanWriteInstallFolder
  ${If} $0 = 0
    RMDir "$INSTDIR"
    MessageBox MB_OK|MB_ICONSTOP "$(NoWriteAccess)" /SD IDOK
    SetErrorLevel 5
    Quit
  ${EndIf}

  ; An earlier installation in another folder goes first (its uninstaller
  ; keeps the settings when silent), so one installation and one entry in
  ; "Apps and features" remain.
  ${If} $previousLocation != ""
  ${AndIf} $previousLocation != $INSTDIR
  ${AndIf} ${FileExists} "$previousLocation\${UNINSTALLER}"
    ExecWait '"$previousLocation\${UNINSTALLER}" /S _?=$previousLocation'
    Delete "$previousLocation\${UNINSTALLER}"
    RMDir "$previousLocation"
  ${EndIf}

  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File "${STAGE_DIR}\${PROGRAM_EXE}"
  File "${STAGE_DIR}\OrvelVideoFilter.dll"
  File "${STAGE_DIR}\globalkeyhook.dll"
  File "${STAGE_DIR}\cctvbridge.dll"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"

  ClearErrors
  RegDLL "$INSTDIR\OrvelVideoFilter.dll"
  ${If} ${Errors}
    StrCpy $R0 "OrvelVideoFilter.dll"
    Call RollBack
  ${EndIf}

  CreateShortcut "${SHORTCUT}" "$INSTDIR\${PROGRAM_EXE}" "" "$INSTDIR\${PROGRAM_EXE}" 0

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${PROGRAM_EXE},0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section /o "$(DemoSectionName)" SectionDemo
  SetOutPath "$INSTDIR"
  File "${STAGE_DIR}\OrvelDemoDevices.dll"
  ClearErrors
  RegDLL "$INSTDIR\OrvelDemoDevices.dll"
  ${If} ${Errors}
    StrCpy $R0 "OrvelDemoDevices.dll"
    Call RollBack
  ${EndIf}
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "DemoCamera" 1
SectionEnd

; Last: an upgrade that leaves the demo camera out removes an installed
; one, and the size covers everything installed.
Section "-Finish"
  ${IfNot} ${SectionIsSelected} ${SectionDemo}
    Call RemoveDemoCamera
    DeleteRegValue HKLM "${UNINSTALL_KEY}" "DemoCamera"
  ${EndIf}
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

; Runs before the first page: the sections exist by then.
Function .onInit
  Call TakeSetupMutex
  ; Program Files and the machine's registry need an administrator (where
  ; Windows has no elevation prompt, a limited user gets here as well).
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 != "Admin"
    MessageBox MB_OK|MB_ICONSTOP "$(NoWriteAccess)" /SD IDOK
    SetErrorLevel 5
    Quit
  ${EndIf}
  StrCpy $R0 "$(ViewerRunningSetup)"
  Call WaitForViewerClosed
  ; A /D= folder that setup rejects (one on a missing drive) would quietly
  ; become the default folder: an administrator who named a folder gets it
  ; or an error. Setup's own copy of the command line no longer has /D=.
  System::Call 'kernel32::GetCommandLineW() w .r1'
  ClearErrors
  ${GetOptions} $1 "/D=" $2
  ${IfNot} ${Errors}
    StrCpy $3 $2 "" -1
    ${If} $3 == "\"
      StrCpy $2 $2 -1
    ${EndIf}
    ${If} $2 != $INSTDIR
      StrCpy $INSTDIR $2
      MessageBox MB_OK|MB_ICONSTOP "$(NoWriteAccess)" /SD IDOK
      SetErrorLevel 5
      Quit
    ${EndIf}
  ${EndIf}
  ReadRegStr $previousLocation HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ; The demo camera stays as it was; /DEMO asks for it on the command line.
  ReadRegDWORD $0 HKLM "${UNINSTALL_KEY}" "DemoCamera"
  ${GetParameters} $1
  ClearErrors
  ${GetOptions} $1 "/DEMO" $2
  ${IfNot} ${Errors}
    StrCpy $0 1
  ${EndIf}
  ${If} $0 = 1
    !insertmacro SelectSection ${SectionDemo}
  ${EndIf}
FunctionEnd

;--------------------------------------------------------------------------
; Uninstaller

Function un.onInit
  Call un.TakeSetupMutex
  StrCpy $R0 "$(ViewerRunningUninstall)"
  Call un.WaitForViewerClosed
FunctionEnd

Section "Uninstall"
  StrCpy $R0 "$(ViewerRunningUninstall)"
  Call un.WaitForViewerClosed
  Call un.RemoveInstallation
  ; The settings belong to the user: removed only when the user says so
  ; ("No" is the default answer).
  MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 "$(RemoveSettingsQuestion)" /SD IDNO IDNO keepSettings
    DeleteRegKey HKCU "${SETTINGS_KEY}"
    DeleteRegKey /ifempty HKCU "${COMPANY_KEY}"
  keepSettings:
SectionEnd
