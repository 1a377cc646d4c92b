; German texts of the setup (the pages themselves come with NSIS).
LangString DemoSectionName ${LANG_GERMAN} "Demokamera, zum Ausprobieren ohne Kamera"
LangString SetupAlreadyRunning ${LANG_GERMAN} "Die Installation von Orvel Studio läuft bereits."
LangString ViewerRunningSetup ${LANG_GERMAN} "Orvel Studio läuft. Schließen Sie das Programm und wählen Sie dann Wiederholen, um die Installation fortzusetzen, oder Abbrechen, um sie zu beenden."
LangString ViewerRunningUninstall ${LANG_GERMAN} "Orvel Studio läuft. Schließen Sie das Programm und wählen Sie dann Wiederholen, um die Deinstallation fortzusetzen, oder Abbrechen, um sie zu beenden."
LangString NoWriteAccess ${LANG_GERMAN} "Das Setup kann nicht in den Ordner $INSTDIR schreiben. Wählen Sie einen anderen Ordner, oder starten Sie das Setup als Administrator."
LangString RegistrationFailed ${LANG_GERMAN} "$R0 konnte nicht registriert werden. Das Setup hat alles Installierte wieder entfernt; Ihre Einstellungen bleiben erhalten."
LangString RemoveSettingsQuestion ${LANG_GERMAN} "Auch Ihre Einstellungen von Orvel Studio entfernen (Tastenkürzel, Voreinstellungen und Fensteranordnung)?"
