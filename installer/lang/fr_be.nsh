; French texts of the setup (the pages themselves come with NSIS).
LangString DemoSectionName ${LANG_FRENCH} "Caméra de démo, pour essayer sans caméra"
LangString SetupAlreadyRunning ${LANG_FRENCH} "L'installation d'Orvel Studio est déjà en cours."
LangString ViewerRunningSetup ${LANG_FRENCH} "Orvel Studio est en cours d'exécution. Fermez-le, puis choisissez Réessayer pour continuer l'installation, ou Annuler pour l'arrêter."
LangString ViewerRunningUninstall ${LANG_FRENCH} "Orvel Studio est en cours d'exécution. Fermez-le, puis choisissez Réessayer pour continuer la désinstallation, ou Annuler pour l'arrêter."
LangString NoWriteAccess ${LANG_FRENCH} "Le programme d'installation ne peut pas écrire dans le dossier $INSTDIR. Choisissez un autre dossier, ou lancez l'installation en tant qu'administrateur."
LangString RegistrationFailed ${LANG_FRENCH} "$R0 n'a pas pu être enregistré. L'installation a retiré ce qu'elle avait installé ; vos paramètres sont conservés."
LangString RemoveSettingsQuestion ${LANG_FRENCH} "Supprimer aussi vos paramètres d'Orvel Studio (raccourcis clavier, préréglages et disposition des fenêtres) ?"
