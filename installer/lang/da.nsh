; Danish texts of the setup (the pages themselves come with NSIS).
LangString DemoSectionName ${LANG_DANISH} "Demokamera, til at prøve uden et kamera"
LangString SetupAlreadyRunning ${LANG_DANISH} "Installationen af Orvel Studio kører allerede."
LangString ViewerRunningSetup ${LANG_DANISH} "Orvel Studio kører. Luk programmet, og vælg derefter Forsøg igen for at fortsætte installationen, eller Annuller for at stoppe den."
LangString ViewerRunningUninstall ${LANG_DANISH} "Orvel Studio kører. Luk programmet, og vælg derefter Forsøg igen for at fortsætte fjernelsen, eller Annuller for at stoppe den."
LangString NoWriteAccess ${LANG_DANISH} "Installationen kan ikke skrive i mappen $INSTDIR. Vælg en anden mappe, eller kør installationen som administrator."
LangString RegistrationFailed ${LANG_DANISH} "$R0 kunne ikke registreres. Installationen har fjernet det, den installerede; dine indstillinger bevares."
LangString RemoveSettingsQuestion ${LANG_DANISH} "Skal dine indstillinger for Orvel Studio også fjernes (genvejstaster, forudindstillinger og vindueslayout)?"
