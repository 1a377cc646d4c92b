; Norwegian (Bokmål) texts of the setup (the pages themselves come with NSIS).
LangString DemoSectionName ${LANG_NORWEGIAN} "Demokamera, for å prøve uten kamera"
LangString SetupAlreadyRunning ${LANG_NORWEGIAN} "Installasjonen av Orvel Studio kjører allerede."
LangString ViewerRunningSetup ${LANG_NORWEGIAN} "Orvel Studio kjører. Lukk programmet, og velg deretter Prøv igjen for å fortsette installasjonen, eller Avbryt for å stoppe den."
LangString ViewerRunningUninstall ${LANG_NORWEGIAN} "Orvel Studio kjører. Lukk programmet, og velg deretter Prøv igjen for å fortsette fjerningen, eller Avbryt for å stoppe den."
LangString NoWriteAccess ${LANG_NORWEGIAN} "Installasjonen kan ikke skrive til mappen $INSTDIR. Velg en annen mappe, eller kjør installasjonen som administrator."
LangString RegistrationFailed ${LANG_NORWEGIAN} "$R0 kunne ikke registreres. Installasjonen har fjernet det den installerte; innstillingene dine beholdes."
LangString RemoveSettingsQuestion ${LANG_NORWEGIAN} "Vil du også fjerne innstillingene dine for Orvel Studio (hurtigtaster, forhåndsinnstillinger og vindusoppsett)?"
