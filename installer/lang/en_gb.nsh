; English texts of the setup (the pages themselves come with NSIS).
LangString DemoSectionName ${LANG_ENGLISH} "Demo camera, to try the viewer without a camera"
LangString SetupAlreadyRunning ${LANG_ENGLISH} "The setup of Orvel Studio is already running."
LangString ViewerRunningSetup ${LANG_ENGLISH} "Orvel Studio is running. Close it, then choose Retry to continue the setup, or Cancel to stop it."
LangString ViewerRunningUninstall ${LANG_ENGLISH} "Orvel Studio is running. Close it, then choose Retry to continue the removal, or Cancel to stop it."
LangString NoWriteAccess ${LANG_ENGLISH} "Setup cannot write to the folder $INSTDIR. Choose another folder, or run setup as an administrator."
LangString RegistrationFailed ${LANG_ENGLISH} "$R0 could not be registered. Setup has removed what it installed; your settings are kept."
LangString RemoveSettingsQuestion ${LANG_ENGLISH} "Remove your Orvel Studio settings too (hotkeys, presets and window layout)?"
