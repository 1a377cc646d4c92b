; Italian texts of the setup (the pages themselves come with NSIS).
LangString DemoSectionName ${LANG_ITALIAN} "Camera demo, per provare senza videocamera"
LangString SetupAlreadyRunning ${LANG_ITALIAN} "L'installazione di Orvel Studio è già in corso."
LangString ViewerRunningSetup ${LANG_ITALIAN} "Orvel Studio è in esecuzione. Chiudetelo, poi scegliete Riprova per continuare l'installazione, o Annulla per interromperla."
LangString ViewerRunningUninstall ${LANG_ITALIAN} "Orvel Studio è in esecuzione. Chiudetelo, poi scegliete Riprova per continuare la rimozione, o Annulla per interromperla."
LangString NoWriteAccess ${LANG_ITALIAN} "L'installazione non può scrivere nella cartella $INSTDIR. Scegliete un'altra cartella, o avviate l'installazione come amministratore."
LangString RegistrationFailed ${LANG_ITALIAN} "Non è stato possibile registrare $R0. L'installazione ha rimosso quanto aveva installato; le vostre impostazioni sono conservate."
LangString RemoveSettingsQuestion ${LANG_ITALIAN} "Rimuovere anche le vostre impostazioni di Orvel Studio (tasti di scelta rapida, preimpostazioni e disposizione delle finestre)?"
