; Dutch texts of the setup (the pages themselves come with NSIS).
LangString DemoSectionName ${LANG_DUTCH} "Democamera, om zonder camera te proberen"
LangString SetupAlreadyRunning ${LANG_DUTCH} "De installatie van Orvel Studio is al gestart."
LangString ViewerRunningSetup ${LANG_DUTCH} "Orvel Studio is actief. Sluit het programma en kies dan Opnieuw om de installatie voort te zetten, of Annuleren om te stoppen."
LangString ViewerRunningUninstall ${LANG_DUTCH} "Orvel Studio is actief. Sluit het programma en kies dan Opnieuw om het verwijderen voort te zetten, of Annuleren om te stoppen."
LangString NoWriteAccess ${LANG_DUTCH} "Setup kan niet schrijven in de map $INSTDIR. Kies een andere map, of start setup als beheerder."
LangString RegistrationFailed ${LANG_DUTCH} "$R0 kon niet worden geregistreerd. Setup heeft verwijderd wat het installeerde; uw instellingen blijven bewaard."
LangString RemoveSettingsQuestion ${LANG_DUTCH} "Ook uw instellingen van Orvel Studio verwijderen (sneltoetsen, voorinstellingen en vensterindeling)?"
