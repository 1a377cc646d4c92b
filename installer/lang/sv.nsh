; Swedish texts of the setup (the pages themselves come with NSIS).
LangString DemoSectionName ${LANG_SWEDISH} "Demokamera, för att prova utan kamera"
LangString SetupAlreadyRunning ${LANG_SWEDISH} "Installationen av Orvel Studio körs redan."
LangString ViewerRunningSetup ${LANG_SWEDISH} "Orvel Studio körs. Stäng programmet och välj sedan Försök igen för att fortsätta installationen, eller Avbryt för att stoppa den."
LangString ViewerRunningUninstall ${LANG_SWEDISH} "Orvel Studio körs. Stäng programmet och välj sedan Försök igen för att fortsätta borttagningen, eller Avbryt för att stoppa den."
LangString NoWriteAccess ${LANG_SWEDISH} "Installationen kan inte skriva till mappen $INSTDIR. Välj en annan mapp, eller kör installationen som administratör."
LangString RegistrationFailed ${LANG_SWEDISH} "$R0 kunde inte registreras. Installationen har tagit bort det den installerade; dina inställningar behålls."
LangString RemoveSettingsQuestion ${LANG_SWEDISH} "Vill du även ta bort dina inställningar för Orvel Studio (kortkommandon, förinställningar och fönsterlayout)?"
