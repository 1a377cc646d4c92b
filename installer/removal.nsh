; Functions that both the setup (to undo a failed run, to drop the demo
; camera on an upgrade) and the uninstaller need; inserted once with "" and
; once with "un." as their name prefix.

; Forgets the class of the given id (see ForgetClass).
!macro FORGET_CLASS un clsid
  StrCpy $R3 "${clsid}"
  Call ${un}ForgetClass
!macroend

!macro SHARED_FUNCTIONS un

; One setup or uninstaller at a time: a second one says so and stops. The
; mutex is held until the process ends.
Function ${un}TakeSetupMutex
  System::Call 'kernel32::CreateMutexW(p 0, i 1, w "${SETUP_MUTEX}") p .r0 ?e'
  Pop $1
  StrCpy $setupMutex $0
  ${If} $1 = ${ERROR_ALREADY_EXISTS}
    MessageBox MB_OK|MB_ICONSTOP "$(SetupAlreadyRunning)" /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}
FunctionEnd

; Files of a running viewer are never replaced or removed: the user is
; asked to close it, with the message in $R0 (silently the run stops).
Function ${un}WaitForViewerClosed
  ${Do}
    FindWindow $0 "${VIEWER_WINDOW_CLASS}"
    ${If} $0 = 0
      ${Break}
    ${EndIf}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$R0" /SD IDCANCEL IDRETRY retry
    SetErrorLevel 3
    Quit
    retry:
  ${Loop}
FunctionEnd

; Removes the DirectShow entries of class $R3 from the category $R5.
Function ${un}ForgetCategoryEntries
  StrCpy $R6 0
  ${Do}
    EnumRegKey $R7 HKCR "CLSID\$R5\Instance" $R6
    ${If} $R7 == ""
      ${Break}
    ${EndIf}
    ReadRegStr $R8 HKCR "CLSID\$R5\Instance\$R7" "CLSID"
    ${If} $R8 == $R3
      DeleteRegKey HKCR "CLSID\$R5\Instance\$R7"
    ${Else}
      IntOp $R6 $R6 + 1
    ${EndIf}
  ${Loop}
FunctionEnd

; Whatever registration of class $R3 by the library $R1 is still there
; after its own unregistration (or because the library was deleted by
; hand) goes. A class that another copy of the library registered is left
; alone.
Function ${un}ForgetClass
  ReadRegStr $R4 HKCR "CLSID\$R3\InprocServer32" ""
  ${If} $R4 == $R1
    StrCpy $R5 "${LEGACY_FILTER_CATEGORY}"
    Call ${un}ForgetCategoryEntries
    StrCpy $R5 "${VIDEO_INPUT_CATEGORY}"
    Call ${un}ForgetCategoryEntries
    StrCpy $R5 "${CROSSBAR_CATEGORY}"
    Call ${un}ForgetCategoryEntries
    DeleteRegKey HKCR "CLSID\$R3"
  ${EndIf}
FunctionEnd

; The library $R1 unregisters itself, when it is still there.
Function ${un}UnregisterLibrary
  ${If} ${FileExists} "$R1"
    UnRegDLL "$R1"
  ${EndIf}
FunctionEnd

Function ${un}RemoveDemoCamera
  StrCpy $R1 "$INSTDIR\OrvelDemoDevices.dll"
  Call ${un}UnregisterLibrary
  !insertmacro FORGET_CLASS "${un}" "${DEMO_CAMERA_CLSID}"
  !insertmacro FORGET_CLASS "${un}" "${HD_CAPTURE_SOURCE_CLSID}"
  !insertmacro FORGET_CLASS "${un}" "${DEMO_CROSSBAR_CLSID}"
  !insertmacro FORGET_CLASS "${un}" "${COLOUR_CONVERTER_CLSID}"
  !insertmacro FORGET_CLASS "${un}" "${NV12_CONVERTER_CLSID}"
  Delete "$R1"
FunctionEnd

; Everything the setup made, apart from the user's settings.
Function ${un}RemoveInstallation
  SetShellVarContext all
  Call ${un}RemoveDemoCamera
  StrCpy $R1 "$INSTDIR\OrvelVideoFilter.dll"
  Call ${un}UnregisterLibrary
  !insertmacro FORGET_CLASS "${un}" "${FILTER_CLSID}"
  Delete "$R1"
  Delete "$INSTDIR\${PROGRAM_EXE}"
  Delete "$INSTDIR\globalkeyhook.dll"
  Delete "$INSTDIR\cctvbridge.dll"
  Delete "$INSTDIR\${UNINSTALLER}"
  Delete "${SHORTCUT}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ; Only ever the empty folder: it may be one the user chose. The working
  ; folder moves out first, or the folder stays in use.
  SetOutPath "$TEMP"
  RMDir "$INSTDIR"
FunctionEnd

!macroend
