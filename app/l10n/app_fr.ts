<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name></name>
    <message id="cancel">
        <source>Cancel</source>
        <extracomment>Shown by the confirmation dialogs of the home, workout, editor and account screens.</extracomment>
        <translation>Annuler</translation>
    </message>
    <message id="continueLabel">
        <source>Continue</source>
        <extracomment>Shown by the new-workout, load-workout and save-and-close confirmations.</extracomment>
        <translation>Continuer</translation>
    </message>
    <message id="deleteLabel">
        <source>Delete</source>
        <extracomment>Shown by the delete buttons, tooltips and confirmations of the workout, editor and account screens.</extracomment>
        <translation>Supprimer</translation>
    </message>
    <message id="close">
        <source>Close</source>
        <extracomment>Shown by the account screen's theme, language and unit dialogs.</extracomment>
        <translation>Fermer</translation>
    </message>
    <message id="yes">
        <source>Yes</source>
        <extracomment>Shown by the resume-exercise question of the workout screen, the weight statistics' disclaimer.</extracomment>
        <translation>Oui</translation>
    </message>
    <message id="no">
        <source>No</source>
        <extracomment>Shown by the same two dialogs.</extracomment>
        <translation>Non</translation>
    </message>
    <message id="saveDraft">
        <source>Save draft</source>
        <extracomment>Shown by the app-bar action of the workout and add-exercise screens.</extracomment>
        <translation>Sauvegarder le brouillon</translation>
    </message>
    <message id="draftSaved">
        <source>Draft saved</source>
        <extracomment>Shown by the short message after that action.</extracomment>
        <translation>Brouillon sauvegardé</translation>
    </message>
    <message id="saveAndClose">
        <source>Save and Close</source>
        <extracomment>Shown by the floating button of the workout and add-exercise screens.</extracomment>
        <translation>Enregistrer et fermer</translation>
    </message>
    <message id="mustBeLoggedIn">
        <source>You must be logged in</source>
        <extracomment>Shown by the exercise history look-ups, deletion in the editor.</extracomment>
        <translation>Vous devez être connecté</translation>
    </message>
    <message id="unexpectedError">
        <source>An unexpected error occurred</source>
        <extracomment>Shown by the sign-in screen, account deletion.</extracomment>
        <translation>Une erreur inattendue est survenue</translation>
    </message>
    <message id="addExercise">
        <source>Add Exercise</source>
        <extracomment>Shown by the workout screen button, add-exercise title.</extracomment>
        <translation>Ajouter un exercice</translation>
    </message>
    <message id="editExercise">
        <source>Edit Exercise</source>
        <extracomment>Shown by the workout screen tooltip, add-exercise title when editing.</extracomment>
        <translation>Modifier l'exercice</translation>
    </message>
    <message id="addCardio">
        <source>Add Cardio</source>
        <extracomment>Shown by the workout screen button.</extracomment>
        <translation>Ajouter une cardio</translation>
    </message>
    <message id="editCardioExercise">
        <source>Edit Cardio Exercise</source>
        <extracomment>Shown by the workout screen tooltip, add-cardio title when editing.</extracomment>
        <translation>Modifier l'exercice cardio</translation>
    </message>
    <message id="startTime">
        <source>Start Time:</source>
        <extracomment>Shown by the phase time fields of the workout screen.</extracomment>
        <translation>Heure de début:</translation>
    </message>
    <message id="endTime">
        <source>End Time:</source>
        <extracomment>Shown by the phase time fields of the workout screen.</extracomment>
        <translation>Heure de fin:</translation>
    </message>
    <message id="errorDisplayingData">
        <source>Error displaying data</source>
        <extracomment>Shown by the history boxes of the add-exercise and add-cardio screens.</extracomment>
        <translation>Erreur d'affichage des données</translation>
    </message>
    <message id="login">
        <source>Login</source>
        <extracomment>Shown by the sign-in screen.</extracomment>
        <translation>Connexion</translation>
    </message>
    <message id="signUp">
        <source>Sign Up</source>
        <extracomment>Shown by the sign-in screen.</extracomment>
        <translation>Créer un compte</translation>
    </message>
    <message id="link_account_instruction">
        <source>An account already exists for %1. Please sign in with your password first to link your Google account.</source>
        <extracomment>Shown by the sign-in screen. Arguments: %1 email.</extracomment>
        <translation>Un compte existe déjà pour %1. Veuillez d'abord vous connecter avec votre mot de passe pour lier votre compte Google.</translation>
    </message>
    <message id="loginToAccessAccount">
        <source>Login to access your account</source>
        <extracomment>Shown by the sign-in screen.</extracomment>
        <translation>Connectez-vous pour accéder à votre compte</translation>
    </message>
    <message id="createAccountToStart">
        <source>Create an account to get started</source>
        <extracomment>Shown by the sign-in screen.</extracomment>
        <translation>Créez un compte pour commencer</translation>
    </message>
    <message id="continueWithGoogle">
        <source>Continue with Google</source>
        <extracomment>Shown by the sign-in screen.</extracomment>
        <translation>Continuer avec Google</translation>
    </message>
    <message id="otherLoginOptions">
        <source>Other login options</source>
        <extracomment>Shown by the sign-in screen.</extracomment>
        <translation>Autres options de connexion</translation>
    </message>
    <message id="email">
        <source>Email</source>
        <extracomment>Shown by the sign-in screen; the account screen and its settings dialogs.</extracomment>
        <translation>Email</translation>
    </message>
    <message id="password">
        <source>Password</source>
        <extracomment>Shown by the sign-in screen.</extracomment>
        <translation>Mot de passe</translation>
    </message>
    <message id="noAccountSignUp">
        <source>Don't have an account? Sign Up</source>
        <extracomment>Shown by the sign-in screen.</extracomment>
        <translation>Pas de compte ? Créez-en un</translation>
    </message>
    <message id="haveAccountLogin">
        <source>Already have an account? Login</source>
        <extracomment>Shown by the sign-in screen.</extracomment>
        <translation>Déjà un compte ? Connectez-vous</translation>
    </message>
    <message id="forgotPassword">
        <source>Forgot Password?</source>
        <extracomment>Shown by the sign-in screen.</extracomment>
        <translation>Mot de passe oublié ?</translation>
    </message>
    <message id="enterEmailAddress">
        <source>Please enter an email address</source>
        <extracomment>Shown by the sign-in screen.</extracomment>
        <translation>Veuillez entrer une adresse email</translation>
    </message>
    <message id="enterPassword">
        <source>Please enter a password</source>
        <extracomment>Shown by the sign-in screen.</extracomment>
        <translation>Veuillez entrer un mot de passe</translation>
    </message>
    <message id="invalidEmail">
        <source>Invalid email address</source>
        <extracomment>Shown by the sign-in screen.</extracomment>
        <translation>Adresse email invalide</translation>
    </message>
    <message id="passwordTooShort">
        <source>Password must be at least 6 characters long</source>
        <extracomment>Shown by the sign-in screen.</extracomment>
        <translation>Le mot de passe doit contenir au moins 6 caractères</translation>
    </message>
    <message id="passwordResetSent">
        <source>Password reset link sent by email</source>
        <extracomment>Shown by the sign-in screen.</extracomment>
        <translation>Lien de réinitialisation envoyé par email</translation>
    </message>
    <message id="errorTryAgain">
        <source>An error occurred. Please try again.</source>
        <extracomment>Shown by the sign-in screen.</extracomment>
        <translation>Une erreur est survenue. Veuillez réessayer.</translation>
    </message>
    <message id="accountDisabled">
        <source>This account has been disabled</source>
        <extracomment>Shown by the sign-in screen.</extracomment>
        <translation>Ce compte a été désactivé</translation>
    </message>
    <message id="signedOutAccountDisabled">
        <source>You have been signed out: the account has been disabled. Please sign in again.</source>
        <extracomment>Shown by the sign-in screen after the cloud service ended the session.</extracomment>
        <translation>Vous avez été déconnecté : le compte a été désactivé. Veuillez vous reconnecter.</translation>
    </message>
    <message id="signedOutAccountDeleted">
        <source>You have been signed out: the account no longer exists. Please sign in again.</source>
        <extracomment>Shown by the sign-in screen after the cloud service ended the session.</extracomment>
        <translation>Vous avez été déconnecté : le compte n'existe plus. Veuillez vous reconnecter.</translation>
    </message>
    <message id="signedOutSignInRevoked">
        <source>You have been signed out: the sign-in has expired or was revoked. Please sign in again.</source>
        <extracomment>Shown by the sign-in screen after the cloud service ended the session.</extracomment>
        <translation>Vous avez été déconnecté : la connexion a expiré ou a été révoquée. Veuillez vous reconnecter.</translation>
    </message>
    <message id="signedOut">
        <source>You have been signed out. Please sign in again.</source>
        <extracomment>Shown by the sign-in screen after the cloud service ended the session.</extracomment>
        <translation>Vous avez été déconnecté. Veuillez vous reconnecter.</translation>
    </message>
    <message id="noAccountForEmail">
        <source>No account found with this email address</source>
        <extracomment>Shown by the sign-in screen.</extracomment>
        <translation>Aucun compte trouvé avec cette adresse email</translation>
    </message>
    <message id="incorrectPassword">
        <source>Incorrect password</source>
        <extracomment>Shown by the sign-in screen.</extracomment>
        <translation>Mot de passe incorrect</translation>
    </message>
    <message id="emailInUse">
        <source>This email address is already in use</source>
        <extracomment>Shown by the sign-in screen.</extracomment>
        <translation>Cette adresse email est déjà utilisée</translation>
    </message>
    <message id="operationNotAllowed">
        <source>This operation is not allowed</source>
        <extracomment>Shown by the sign-in screen.</extracomment>
        <translation>Cette opération n'est pas autorisée</translation>
    </message>
    <message id="cannot_launch_url">
        <source>Could not launch URL: %1</source>
        <extracomment>Shown by the Google sign-in of the sign-in screen. Arguments: %1 url.</extracomment>
        <translation>Impossible d'ouvrir l'URL : %1</translation>
    </message>
    <message id="authTimedOut">
        <source>Authentication timed out. Please try again.</source>
        <extracomment>Shown by the Google sign-in of the sign-in screen.</extracomment>
        <translation>Délai d'authentification dépassé. Veuillez réessayer.</translation>
    </message>
    <message id="authSuccessfulCloseWindow">
        <source>Authentication successful! You can close this window.</source>
        <extracomment>Shown by the Google sign-in of the sign-in screen.</extracomment>
        <translation>Authentification réussie ! Vous pouvez fermer cette fenêtre.</translation>
    </message>
    <message id="authCodeMissing">
        <source>Authentication code missing in redirect.</source>
        <extracomment>Shown by the Google sign-in of the sign-in screen.</extracomment>
        <translation>Code d'authentification manquant dans la redirection.</translation>
    </message>
    <message id="tokenExchangeFailed">
        <source>Failed to exchange authorization code for tokens</source>
        <extracomment>Shown by the Google sign-in of the sign-in screen.</extracomment>
        <translation>Échec de l'échange du code d'autorisation contre des jetons</translation>
    </message>
    <message id="idTokenMissing">
        <source>ID token missing in Google response.</source>
        <extracomment>Shown by the Google sign-in of the sign-in screen.</extracomment>
        <translation>Jeton d'identification (ID token) manquant dans la réponse Google.</translation>
    </message>
    <message id="errorDuringGoogleSignIn">
        <source>Error during Google Sign-In</source>
        <extracomment>Shown by the Google sign-in of the sign-in screen.</extracomment>
        <translation>Erreur lors de la connexion Google</translation>
    </message>
    <message id="googleSignInFailed">
        <source>Google Sign-In failed</source>
        <extracomment>Shown by the Google sign-in of the sign-in screen.</extracomment>
        <translation>Échec de la connexion Google</translation>
    </message>
    <message id="googleAccountLinked">
        <source>Google account linked successfully!</source>
        <extracomment>Shown by the Google sign-in of the sign-in screen.</extracomment>
        <translation>Compte Google lié avec succès !</translation>
    </message>
    <message id="link_account_error">
        <source>Failed to link Google account: %1</source>
        <extracomment>Shown by the Google sign-in of the sign-in screen. Arguments: %1 code.</extracomment>
        <translation>Échec de la liaison du compte Google : %1</translation>
    </message>
    <message id="home">
        <source>Home</source>
        <extracomment>Shown by the home screen.</extracomment>
        <translation>Accueil</translation>
    </message>
    <message id="welcomeTo">
        <source>Welcome to</source>
        <extracomment>Shown by the home screen.</extracomment>
        <translation>Bienvenue sur</translation>
    </message>
    <message id="logYourWorkouts">
        <source>Log Your Workouts, </source>
        <extracomment>Shown by the home screen.</extracomment>
        <translation>Enregistrez vos entraînements, </translation>
    </message>
    <message id="trackYourProgress">
        <source>Track Your Progress</source>
        <extracomment>Shown by the home screen.</extracomment>
        <translation>Suivez vos progrès</translation>
    </message>
    <message id="stayMotivated">
        <source>, Stay Motivated</source>
        <extracomment>Shown by the home screen.</extracomment>
        <translation>, Restez motivé</translation>
    </message>
    <message id="personalWorkoutTracker">
        <source>VorBel is your personal workout tracker designed to help you stay consistent and focused on your fitness journey.</source>
        <extracomment>Shown by the home screen.</extracomment>
        <translation>VorBel est votre suivi d'entraînement personnel conçu pour vous aider à rester constant et concentré sur votre parcours de remise en forme.</translation>
    </message>
    <message id="newWorkoutHome">
        <source>New Workout</source>
        <extracomment>Shown by the home screen.</extracomment>
        <translation>Nouvel entraînement</translation>
    </message>
    <message id="lastWorkouts">
        <source>Last Workouts</source>
        <extracomment>Shown by the home screen.</extracomment>
        <translation>Derniers entraînements</translation>
    </message>
    <message id="noWorkoutsFound">
        <source>No workouts found</source>
        <extracomment>Shown by the home screen; the saved-workouts editor.</extracomment>
        <translation>Aucune séance trouvée</translation>
    </message>
    <message id="editWorkoutHome">
        <source>Edit Workout</source>
        <extracomment>Shown by the home screen.</extracomment>
        <translation>Modifier une séance</translation>
    </message>
    <message id="noTypeSpecified">
        <source>No type specified</source>
        <extracomment>Shown by the home screen.</extracomment>
        <translation>Aucun type spécifié</translation>
    </message>
    <message id="workoutInProgress">
        <source>Workout in Progress</source>
        <extracomment>Shown by the home screen; the saved-workouts editor.</extracomment>
        <translation>Séance en cours</translation>
    </message>
    <message id="unsavedWorkoutStartNew">
        <source>An unsaved workout exists. Do you really want to start a new one?</source>
        <extracomment>Shown by the home screen.</extracomment>
        <translation>Une séance non enregistrée existe. Voulez-vous vraiment commencer une nouvelle séance ?</translation>
    </message>
    <message id="newWorkoutTitle">
        <source>New Workout</source>
        <extracomment>Shown by the workout screen.</extracomment>
        <translation>Nouvelle séance</translation>
    </message>
    <message id="editWorkoutTitle">
        <source>Edit Workout</source>
        <extracomment>Shown by the workout screen.</extracomment>
        <translation>Modifier séance</translation>
    </message>
    <message id="saveChanges">
        <source>Save changes</source>
        <extracomment>Shown by the workout screen.</extracomment>
        <translation>Enregistrer les modifications</translation>
    </message>
    <message id="resumeAddingExercise">
        <source>Resume Adding Exercise?</source>
        <extracomment>Shown by the workout screen.</extracomment>
        <translation>Reprendre l'ajout de l'exercice ?</translation>
    </message>
    <message id="exerciseBeingAdded">
        <source>An exercise is currently being added. Would you like to resume entering it?</source>
        <extracomment>Shown by the workout screen.</extracomment>
        <translation>Un exercice est en cours d'ajout. Souhaitez-vous reprendre la saisie ?</translation>
    </message>
    <message id="confirmation">
        <source>Confirmation</source>
        <extracomment>Shown by the workout screen.</extracomment>
        <translation>Confirmation</translation>
    </message>
    <message id="saveAndCloseWarning">
        <source>Warning: by saving and closing the current workout, you will no longer be able to use the automatic timing functions. You can still manually edit the start and end times. Do you want to continue?</source>
        <extracomment>Shown by the workout screen.</extracomment>
        <translation>Attention en enregistrant et en fermant la séance en cours, vous ne pourrez plus utiliser les fonctions de chronométrage automatique. Vous pourrez toujours modifier manuellement les heures de début et de fin. Voulez-vous continuer ?</translation>
    </message>
    <message id="loginToSave">
        <source>Login to save</source>
        <extracomment>Shown by the workout screen.</extracomment>
        <translation>Connectez-vous pour enregistrer</translation>
    </message>
    <message id="phasesAutoCompleted">
        <source>Warning: Some phases had no end time and were automatically completed.</source>
        <extracomment>Shown by the workout screen.</extracomment>
        <translation>Attention: Certaines phases n'avaient pas d'heure de fin et ont été terminées automatiquement.</translation>
    </message>
    <message id="workoutSavedSuccessfully">
        <source>Workout saved successfully</source>
        <extracomment>Shown by the workout screen.</extracomment>
        <translation>Séance enregistrée avec succès</translation>
    </message>
    <message id="saveError">
        <source>Error: %1</source>
        <extracomment>Shown by the workout screen. Arguments: %1 detail.</extracomment>
        <translation>Erreur: %1</translation>
    </message>
    <message id="workoutDate">
        <source>Workout of %1</source>
        <extracomment>Shown by the workout screen. Arguments: %1 date.</extracomment>
        <translation>Séance du %1</translation>
    </message>
    <message id="instructions">
        <source>Instructions</source>
        <extracomment>Shown by the workout screen.</extracomment>
        <translation>Instructions</translation>
    </message>
    <message id="workoutInstructions">
        <source>To create your workout:

1. Select a predefined workout type or customize it
2. Activate timers for each phase
3. Add your exercises and cardio
4. Save your workout when finished.</source>
        <extracomment>Shown by the workout screen.</extracomment>
        <translation>Pour créer votre séance :

1. Sélectionnez un type de séance prédéfini ou personnalisez-la
2. Activez les chronomètres pour chaque phase
3. Ajoutez vos exercices et cardio
4. Enregistrez votre séance quand vous avez terminé.</translation>
    </message>
    <message id="understood">
        <source>Understood</source>
        <extracomment>Shown by the workout screen.</extracomment>
        <translation>Compris</translation>
    </message>
    <message id="totalDurationValue">
        <source>Total duration: %1</source>
        <extracomment>Shown by the workout screen. Arguments: %1 duration.</extracomment>
        <translation>Durée totale: %1</translation>
    </message>
    <message id="workoutType">
        <source>Workout Type</source>
        <extracomment>Shown by the workout screen.</extracomment>
        <translation>Type de séance</translation>
    </message>
    <message id="detailedTargetedMuscles">
        <source>Detailed list of targeted muscles</source>
        <extracomment>Shown by the workout screen.</extracomment>
        <translation>Liste détaillée des muscles ciblés</translation>
    </message>
    <message id="durationValue">
        <source>Duration: %1</source>
        <extracomment>Shown by the workout screen. Arguments: %1 duration.</extracomment>
        <translation>Durée: %1</translation>
    </message>
    <message id="startAt">
        <source>Start: %1</source>
        <extracomment>Shown by the workout screen. Arguments: %1 time.</extracomment>
        <translation>Debut: %1</translation>
    </message>
    <message id="endAt">
        <source>End: %1</source>
        <extracomment>Shown by the workout screen. Arguments: %1 time.</extracomment>
        <translation>Fin: %1</translation>
    </message>
    <message id="elapsedTime">
        <source>Elapsed time: %1</source>
        <extracomment>Shown by the workout screen. Arguments: %1 duration.</extracomment>
        <translation>Temps écoulé: %1</translation>
    </message>
    <message id="start">
        <source>Start</source>
        <extracomment>Shown by the workout screen; the stopwatch; the rest timer.</extracomment>
        <translation>Démarrer</translation>
    </message>
    <message id="finish">
        <source>Finish</source>
        <extracomment>Shown by the workout screen.</extracomment>
        <translation>Terminer</translation>
    </message>
    <message id="reset">
        <source>Reset</source>
        <extracomment>Shown by the workout screen; the tools page and its one-repetition-maximum calculator; the stopwatch; the rest timer.</extracomment>
        <translation>Réinitialiser</translation>
    </message>
    <message id="confirmReset">
        <source>Confirm Reset</source>
        <extracomment>Shown by the workout screen.</extracomment>
        <translation>Confirmer la réinitialisation</translation>
    </message>
    <message id="resetPhaseQuestion">
        <source>Do you really want to reset this phase? This action is irreversible.</source>
        <extracomment>Shown by the workout screen.</extracomment>
        <translation>Voulez-vous vraiment réinitialiser cette phase ? Cette action est irréversible.</translation>
    </message>
    <message id="exercisesHeading">
        <source>Exercises</source>
        <extracomment>Shown by the workout screen; the statistics screen.</extracomment>
        <translation>Exercices</translation>
    </message>
    <message id="setCount">
        <source>%1 set(s)</source>
        <extracomment>Shown by the workout screen. Arguments: %1 count.</extracomment>
        <translation>%1 série(s)</translation>
    </message>
    <message id="tonnageValueUnit">
        <source>Tonnage: %1 %2</source>
        <extracomment>Shown by the workout screen. Arguments: %1 value, %2 unit.</extracomment>
        <translation>Tonnage: %1 %2</translation>
    </message>
    <message id="totalTonnageValueUnit">
        <source>Total Tonnage: %1 %2</source>
        <extracomment>Shown by the workout screen. Arguments: %1 value, %2 unit.</extracomment>
        <translation>Tonnage total: %1 %2</translation>
    </message>
    <message id="viewTonnageStatistics">
        <source>View tonnage statistics</source>
        <extracomment>Shown by the workout screen.</extracomment>
        <translation>Voir les statistiques de tonnage</translation>
    </message>
    <message id="confirmDeletion">
        <source>Confirm Deletion</source>
        <extracomment>Shown by the workout screen; the saved-workouts editor.</extracomment>
        <translation>Confirmer la suppression</translation>
    </message>
    <message id="deleteExerciseQuestion">
        <source>Do you really want to delete this exercise?</source>
        <extracomment>Shown by the workout screen.</extracomment>
        <translation>Voulez-vous vraiment supprimer cet exercice ?</translation>
    </message>
    <message id="cardioExercisesHeading">
        <source>Cardio Exercises</source>
        <extracomment>Shown by the workout screen.</extracomment>
        <translation>Exercices Cardio</translation>
    </message>
    <message id="deleteCardioQuestion">
        <source>Do you really want to delete this cardio exercise?</source>
        <extracomment>Shown by the workout screen.</extracomment>
        <translation>Voulez-vous vraiment supprimer cet exercice cardio ?</translation>
    </message>
    <message id="weightWithUnit">
        <source>Weight (%1)</source>
        <extracomment>Shown by the workout screen; the weight statistics screen. Arguments: %1 unit.</extracomment>
        <translation>Poids (%1)</translation>
    </message>
    <message id="bodyFatPercentage">
        <source>Body Fat Percentage (%)</source>
        <extracomment>Shown by the workout screen.</extracomment>
        <translation>Pourcentage de masse grasse (%)</translation>
    </message>
    <message id="notesLabel">
        <source>Notes</source>
        <extracomment>Shown by the workout screen.</extracomment>
        <translation>Notes</translation>
    </message>
    <message id="searchExercise">
        <source>Search exercise</source>
        <extracomment>Shown by the add-exercise screen.</extracomment>
        <translation>Rechercher un exercice</translation>
    </message>
    <message id="exerciseNotEditable">
        <source>Exercise (not editable)</source>
        <extracomment>Shown by the add-exercise screen.</extracomment>
        <translation>Exercice (non modifiable)</translation>
    </message>
    <message id="selectOrEnterExercise">
        <source>Please select or enter an exercise</source>
        <extracomment>Shown by the add-exercise screen.</extracomment>
        <translation>Veuillez sélectionner ou saisir un exercice</translation>
    </message>
    <message id="showMoreExercises">
        <source>Show more exercises</source>
        <extracomment>Shown by the add-exercise screen.</extracomment>
        <translation>Afficher plus d'exercices</translation>
    </message>
    <message id="searchFilters">
        <source>Search Filters</source>
        <extracomment>Shown by the add-exercise screen.</extracomment>
        <translation>Filtres de recherche</translation>
    </message>
    <message id="allMuscleGroups">
        <source>All Muscle Groups</source>
        <extracomment>Shown by the add-exercise screen.</extracomment>
        <translation>Tous les groupes musculaires</translation>
    </message>
    <message id="muscleGroupsLabel">
        <source>Muscle Groups:</source>
        <extracomment>Shown by the add-exercise screen.</extracomment>
        <translation>Groupes musculaires :</translation>
    </message>
    <message id="sets_for_exercise">
        <source>Sets for %1</source>
        <extracomment>Shown by the add-exercise screen. Arguments: %1 exercise.</extracomment>
        <translation>Séries pour %1</translation>
    </message>
    <message id="addSet">
        <source>Add Set</source>
        <extracomment>Shown by the add-exercise screen.</extracomment>
        <translation>Ajouter série</translation>
    </message>
    <message id="duplicate">
        <source>Duplicate</source>
        <extracomment>Shown by the add-exercise screen.</extracomment>
        <translation>Dupliquer</translation>
    </message>
    <message id="repetitionsLabel">
        <source>Repetitions</source>
        <extracomment>Shown by the add-exercise screen; the exercise history of the add-exercise and add-cardio screens.</extracomment>
        <translation>Répétitions</translation>
    </message>
    <message id="loadLabel">
        <source>Load</source>
        <extracomment>Shown by the add-exercise screen.</extracomment>
        <translation>Charge</translation>
    </message>
    <message id="additionalWeightLabel">
        <source>Additional Weight</source>
        <extracomment>Shown by the add-exercise screen.</extracomment>
        <translation>Lest</translation>
    </message>
    <message id="unilateral">
        <source>Unilateral</source>
        <extracomment>Shown by the add-exercise screen.</extracomment>
        <translation>Unilatéral</translation>
    </message>
    <message id="bodyWeight">
        <source>Body Weight</source>
        <extracomment>Shown by the add-exercise screen; the exercise history of the add-exercise and add-cardio screens.</extracomment>
        <translation>Poids du corps</translation>
    </message>
    <message id="rpeLabel">
        <source>RPE:</source>
        <extracomment>Shown by the add-exercise screen; the exercise history of the add-exercise and add-cardio screens.</extracomment>
        <translation>RPE :</translation>
    </message>
    <message id="viewHistory">
        <source>View History</source>
        <extracomment>Shown by the exercise history of the add-exercise and add-cardio screens; the add-cardio screen.</extracomment>
        <translation>Voir l'historique</translation>
    </message>
    <message id="hide">
        <source>Hide</source>
        <extracomment>Shown by the exercise history of the add-exercise and add-cardio screens; the add-cardio screen.</extracomment>
        <translation>Masquer</translation>
    </message>
    <message id="no_data_found">
        <source>No data found for %1</source>
        <extracomment>Shown by the exercise history of the add-exercise and add-cardio screens. Arguments: %1 exercise.</extracomment>
        <translation>Aucune donnée trouvée pour %1</translation>
    </message>
    <message id="error">
        <source>Error: %1</source>
        <extracomment>Shown by the exercise history of the add-exercise and add-cardio screens; the saved-workouts editor. Arguments: %1 detail.</extracomment>
        <translation>Erreur : %1</translation>
    </message>
    <message id="last_exercise_date">
        <source>Last %1 on %2</source>
        <extracomment>Shown by the exercise history of the add-exercise and add-cardio screens. Arguments: %1 date, %2 exercise.</extracomment>
        <translation>Dernier %1 le %2</translation>
    </message>
    <message id="last_cardio_date">
        <source>Last %1 on %2</source>
        <extracomment>Shown by the exercise history of the add-exercise and add-cardio screens. Arguments: %1 date, %2 exercise.</extracomment>
        <translation>Dernier %1 le %2</translation>
    </message>
    <message id="set_number">
        <source>Set %1</source>
        <extracomment>Shown by the exercise history of the add-exercise and add-cardio screens. Arguments: %1 number.</extracomment>
        <translation>Série %1</translation>
    </message>
    <message id="noSetsRecorded">
        <source>No sets recorded</source>
        <extracomment>Shown by the exercise history of the add-exercise and add-cardio screens.</extracomment>
        <translation>Aucune série enregistrée</translation>
    </message>
    <message id="duration_label">
        <source>Duration: %1 minutes</source>
        <extracomment>Shown by the exercise history of the add-exercise and add-cardio screens. Arguments: %1 duration.</extracomment>
        <translation>Durée : %1 minutes</translation>
    </message>
    <message id="notes_label">
        <source>Notes: %1</source>
        <extracomment>Shown by the exercise history of the add-exercise and add-cardio screens. Arguments: %1 notes.</extracomment>
        <translation>Notes : %1</translation>
    </message>
    <message id="addCardioExerciseTitle">
        <source>Add Cardio Exercise</source>
        <extracomment>Shown by the add-cardio screen.</extracomment>
        <translation>Ajouter un exercice cardio</translation>
    </message>
    <message id="searchCardioExercise">
        <source>Search cardio exercise</source>
        <extracomment>Shown by the add-cardio screen.</extracomment>
        <translation>Rechercher un exercice cardio</translation>
    </message>
    <message id="durationMinutes">
        <source>Duration (minutes)</source>
        <extracomment>Shown by the add-cardio screen.</extracomment>
        <translation>Durée (minutes)</translation>
    </message>
    <message id="minutesCount">
        <source>%1 minutes</source>
        <extracomment>Shown by the add-cardio screen. Arguments: %1 count.</extracomment>
        <translation>%1 minutes</translation>
    </message>
    <message id="notesOptional">
        <source>Notes (optional)</source>
        <extracomment>Shown by the add-cardio screen.</extracomment>
        <translation>Notes (optionnel)</translation>
    </message>
    <message id="save">
        <source>Save</source>
        <extracomment>Shown by the add-cardio screen.</extracomment>
        <translation>Enregistrer</translation>
    </message>
    <message id="pleaseSelectExercise">
        <source>Please select an exercise</source>
        <extracomment>Shown by the add-cardio screen.</extracomment>
        <translation>Veuillez sélectionner un exercice</translation>
    </message>
    <message id="editWorkoutSaved">
        <source>Edit Workout</source>
        <extracomment>Shown by the saved-workouts editor.</extracomment>
        <translation>Modifier une séance</translation>
    </message>
    <message id="workoutsForDate">
        <source>Workouts for %1</source>
        <extracomment>Shown by the saved-workouts editor. Arguments: %1 date.</extracomment>
        <translation>Séances du %1</translation>
    </message>
    <message id="loadMoreLabel">
        <source>Load more...</source>
        <extracomment>Shown by the saved-workouts editor.</extracomment>
        <translation>Charger plus...</translation>
    </message>
    <message id="unsavedWorkoutLoadAnother">
        <source>An unsaved workout exists. Do you really want to load another workout?</source>
        <extracomment>Shown by the saved-workouts editor.</extracomment>
        <translation>Une séance non enregistrée existe. Voulez-vous vraiment charger une autre séance ?</translation>
    </message>
    <message id="workoutLoadedSuccessfully">
        <source>Workout loaded successfully</source>
        <extracomment>Shown by the saved-workouts editor.</extracomment>
        <translation>Séance chargée avec succès</translation>
    </message>
    <message id="errorLoadingWorkout">
        <source>Error loading workout</source>
        <extracomment>Shown by the saved-workouts editor.</extracomment>
        <translation>Erreur lors du chargement de la séance</translation>
    </message>
    <message id="deleteSeanceConfirmation">
        <source>Do you really want to delete the workout from %1?</source>
        <extracomment>Shown by the saved-workouts editor. Arguments: %1 date.</extracomment>
        <translation>Voulez-vous vraiment supprimer la séance du %1 ?</translation>
    </message>
    <message id="workoutDeletedSuccessfully">
        <source>Workout deleted successfully.</source>
        <extracomment>Shown by the saved-workouts editor.</extracomment>
        <translation>Séance supprimée avec succès.</translation>
    </message>
    <message id="statistics">
        <source>Statistics</source>
        <extracomment>Shown by the statistics screen.</extracomment>
        <translation>Statistiques</translation>
    </message>
    <message id="last7Days">
        <source>Last 7 days</source>
        <extracomment>Shown by the statistics screen; the weight statistics screen.</extracomment>
        <translation>7 derniers jours</translation>
    </message>
    <message id="last30Days">
        <source>Last 30 days</source>
        <extracomment>Shown by the statistics screen; the weight statistics screen.</extracomment>
        <translation>30 derniers jours</translation>
    </message>
    <message id="last12Months">
        <source>Last 12 months</source>
        <extracomment>Shown by the statistics screen; the weight statistics screen.</extracomment>
        <translation>12 derniers mois</translation>
    </message>
    <message id="weightEvolution">
        <source>Weight Evolution</source>
        <extracomment>Shown by the statistics screen; the weight statistics screen.</extracomment>
        <translation>Évolution du poids</translation>
    </message>
    <message id="bodyFatEvolution">
        <source>Body Fat Evolution (%)</source>
        <extracomment>Shown by the statistics screen; the weight statistics screen.</extracomment>
        <translation>Évolution de la masse grasse (%)</translation>
    </message>
    <message id="summary">
        <source>Summary</source>
        <extracomment>Shown by the statistics screen.</extracomment>
        <translation>Résumé</translation>
    </message>
    <message id="workoutsStat">
        <source>Workouts</source>
        <extracomment>Shown by the statistics screen.</extracomment>
        <translation>Séances</translation>
    </message>
    <message id="muscleGroupsStat">
        <source>Muscle Groups</source>
        <extracomment>Shown by the statistics screen.</extracomment>
        <translation>Groupes musculaires</translation>
    </message>
    <message id="perDayUnit">
        <source>day</source>
        <extracomment>Shown by the statistics screen.</extracomment>
        <translation>jour</translation>
    </message>
    <message id="perWorkoutUnit">
        <source>Workout</source>
        <extracomment>Shown by the statistics screen.</extracomment>
        <translation>Séance</translation>
    </message>
    <message id="averageDuration">
        <source>Average Duration</source>
        <extracomment>Shown by the statistics screen.</extracomment>
        <translation>Durée moyenne</translation>
    </message>
    <message id="totalDurationStats">
        <source>Total duration: </source>
        <extracomment>Shown by the statistics screen.</extracomment>
        <translation>Durée totale : </translation>
    </message>
    <message id="totalTonnageLabel">
        <source>Total Tonnage</source>
        <extracomment>Shown by the statistics screen; the tonnage page.</extracomment>
        <translation>Tonnage Total</translation>
    </message>
    <message id="noWeightBodyFatData">
        <source>No weight/body fat data available</source>
        <extracomment>Shown by the weight statistics screen.</extracomment>
        <translation>Aucune donnée de poids/masse grasse disponible</translation>
    </message>
    <message id="medicalDisclaimer">
        <source>Medical Disclaimer</source>
        <extracomment>Shown by the weight statistics screen.</extracomment>
        <translation>Avertissement médical</translation>
    </message>
    <message id="medicalDisclaimerText">
        <source>This application is not a medical device. The data displayed is provided for informational purposes only and does not constitute medical advice. For any questions regarding your health, please consult a qualified healthcare professional. Are you sure you want to display the weight and body fat percentage charts?</source>
        <extracomment>Shown by the weight statistics screen.</extracomment>
        <translation>Cette application n'est pas un dispositif médical. Les données affichées sont fournies à titre informatif uniquement et ne constituent en aucun cas un avis médical. Pour toute question relative à votre santé, veuillez consulter un professionnel de santé qualifié. Êtes-vous sûr de vouloir afficher les courbes de poids et de pourcentage de masse grasse ?</translation>
    </message>
    <message id="tonnageStatistics">
        <source>Tonnage Statistics</source>
        <extracomment>Shown by the tonnage page.</extracomment>
        <translation>Statistiques de Tonnage</translation>
    </message>
    <message id="setsCount">
        <source>%1 sets</source>
        <extracomment>Shown by the tonnage page. Arguments: %1 count.</extracomment>
        <translation>%1 séries</translation>
    </message>
    <message id="restTimer">
        <source>Rest Timer</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Temps de repos</translation>
    </message>
    <message id="stopwatch">
        <source>Stopwatch</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Chronomètre</translation>
    </message>
    <message id="oneRmCalculator">
        <source>1RM Calculator</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Calculateur de 1RM</translation>
    </message>
    <message id="weightLifted">
        <source>Weight Lifted</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Poids soulevé</translation>
    </message>
    <message id="weightExample">
        <source>e.g., 67.50</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>ex: 67.50</translation>
    </message>
    <message id="numberOfRepetitions">
        <source>Number of Repetitions</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Nombre de répétitions</translation>
    </message>
    <message id="calculationFormula">
        <source>Calculation Formula</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Formule de calcul</translation>
    </message>
    <message id="calculate">
        <source>Calculate</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Calculer</translation>
    </message>
    <message id="yourOneRm">
        <source>YOUR 1RM</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>VOTRE 1RM</translation>
    </message>
    <message id="formulaUsed">
        <source>Formula Used</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Formule utilisée</translation>
    </message>
    <message id="loadCalculator">
        <source>Load Calculator</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Calculateur de charge</translation>
    </message>
    <message id="ofOneRm">
        <source>of 1RM</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>du 1RM</translation>
    </message>
    <message id="loadToUse">
        <source>Load to Use:</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Charge à utiliser:</translation>
    </message>
    <message id="percentageGuide">
        <source>Percentage Guide:</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Guide des pourcentages:</translation>
    </message>
    <message id="strengthGuide">
        <source>Strength: 80-100% (1-5 reps)</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Force: 80-100% (1-5 répétitions)</translation>
    </message>
    <message id="hypertrophyGuide">
        <source>Hypertrophy: 60-80% (8-12 reps)</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Hypertrophie: 60-80% (8-12 répétitions)</translation>
    </message>
    <message id="enduranceGuide">
        <source>Endurance: 40-60% (15+ reps)</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Endurance: 40-60% (15+ répétitions)</translation>
    </message>
    <message id="progressionPlan">
        <source>Progression Plan</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Plan de progression</translation>
    </message>
    <message id="linearPlan">
        <source>Linear</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Linéaire</translation>
    </message>
    <message id="undulatingPlan">
        <source>Undulating</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Ondulant</translation>
    </message>
    <message id="week">
        <source>Week</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Semaine</translation>
    </message>
    <message id="powerliftingProgram">
        <source>Powerlifting Program</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Programme Powerlifting</translation>
    </message>
    <message id="periodization">
        <source>Periodization</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Périodisation</translation>
    </message>
    <message id="planDuration">
        <source>Duration:</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Durée :</translation>
    </message>
    <message id="weeksLabel">
        <source>weeks</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>semaines</translation>
    </message>
    <message id="planLoad">
        <source>Load:</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Charge :</translation>
    </message>
    <message id="planReps">
        <source>Reps:</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Répétitions :</translation>
    </message>
    <message id="pleaseEnterWeight">
        <source>Please enter a weight</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Veuillez entrer un poids</translation>
    </message>
    <message id="pleaseEnterValidNumber">
        <source>Please enter a valid number</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Veuillez entrer un nombre valide</translation>
    </message>
    <message id="pleaseEnterRepetitions">
        <source>Please enter repetitions</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Veuillez entrer des répétitions</translation>
    </message>
    <message id="pleaseEnterWholeNumber">
        <source>Please enter a whole number</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Veuillez entrer un nombre entier</translation>
    </message>
    <message id="brzyckiFormula">
        <source>1RM = Weight / (1.0278 - 0.0278 × Reps)</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>1RM = Poids / (1.0278 - 0.0278 × Répétitions)</translation>
    </message>
    <message id="epleyFormula">
        <source>1RM = Weight × (1 + 0.0333 × Reps)</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>1RM = Poids × (1 + 0.0333 × Répétitions)</translation>
    </message>
    <message id="lombardiFormula">
        <source>1RM = Weight × Reps^0.10</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>1RM = Poids × Répétitions^0.10</translation>
    </message>
    <message id="oconnorFormula">
        <source>1RM = Weight × (1 + 0.025 × Reps)</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>1RM = Poids × (1 + 0.025 × Répétitions)</translation>
    </message>
    <message id="pause">
        <source>Pause</source>
        <extracomment>Shown by the stopwatch.</extracomment>
        <translation>Pause</translation>
    </message>
    <message id="resumeLabel">
        <source>Resume</source>
        <extracomment>Shown by the stopwatch.</extracomment>
        <translation>Reprendre</translation>
    </message>
    <message id="minutes">
        <source>Minutes</source>
        <extracomment>Shown by the rest timer.</extracomment>
        <translation>Minutes</translation>
    </message>
    <message id="seconds">
        <source>Seconds</source>
        <extracomment>Shown by the rest timer.</extracomment>
        <translation>Secondes</translation>
    </message>
    <message id="enableNotifications">
        <source>Enable Notifications</source>
        <extracomment>Shown by the rest timer.</extracomment>
        <translation>Activer les notifications</translation>
    </message>
    <message id="audibleSignalEnableSound">
        <source>If you want an audible signal to notify you when the rest time is over, enable sound in your phone's settings.</source>
        <extracomment>Shown by the rest timer.</extracomment>
        <translation>Si vous souhaitez qu'un signal sonore vous avertisse lorsque le temps de repos est écoulé, activez le son dans les paramètres de votre téléphone.</translation>
    </message>
    <message id="account">
        <source>Account</source>
        <extracomment>Shown by the account screen and its settings dialogs.</extracomment>
        <translation>Compte</translation>
    </message>
    <message id="language">
        <source>Language</source>
        <extracomment>Shown by the account screen and its settings dialogs.</extracomment>
        <translation>Langue</translation>
    </message>
    <message id="changeWeightUnit">
        <source>Change weight unit</source>
        <extracomment>Shown by the account screen and its settings dialogs.</extracomment>
        <translation>Changer l'unité de poids</translation>
    </message>
    <message id="themeSettings">
        <source>Theme Settings</source>
        <extracomment>Shown by the account screen and its settings dialogs.</extracomment>
        <translation>Configuration du thème</translation>
    </message>
    <message id="anonymousUser">
        <source>Anonymous User</source>
        <extracomment>Shown by the account screen and its settings dialogs.</extracomment>
        <translation>Utilisateur anonyme</translation>
    </message>
    <message id="noEmail">
        <source>No email</source>
        <extracomment>Shown by the account screen and its settings dialogs.</extracomment>
        <translation>Aucun email</translation>
    </message>
    <message id="logout">
        <source>Logout</source>
        <extracomment>Shown by the account screen and its settings dialogs.</extracomment>
        <translation>Déconnexion</translation>
    </message>
    <message id="deleteAccount">
        <source>Delete Account</source>
        <extracomment>Shown by the account screen and its settings dialogs.</extracomment>
        <translation>Supprimer le compte</translation>
    </message>
    <message id="website">
        <source>Website</source>
        <extracomment>Shown by the account screen and its settings dialogs.</extracomment>
        <translation>Site Web</translation>
    </message>
    <message id="couldNotLaunchUrl">
        <source>Could not launch URL</source>
        <extracomment>Shown by the account screen and its settings dialogs.</extracomment>
        <translation>Impossible de lancer l'URL</translation>
    </message>
    <message id="deleteAccountQuestion">
        <source>Are you sure you want to permanently delete your account? This action is irreversible and all your data will be lost.</source>
        <extracomment>Shown by the account screen and its settings dialogs.</extracomment>
        <translation>Êtes-vous sûr de vouloir supprimer définitivement votre compte ? Cette action est irréversible et toutes vos données seront perdues.</translation>
    </message>
    <message id="accountDeleted">
        <source>Your account has been successfully deleted</source>
        <extracomment>Shown by the account screen and its settings dialogs.</extracomment>
        <translation>Votre compte a été supprimé avec succès</translation>
    </message>
    <message id="recentLoginRequired">
        <source>You must have logged in recently to delete your account.</source>
        <extracomment>Shown by the account screen and its settings dialogs.</extracomment>
        <translation>Vous devez vous reconnecter récemment pour supprimer votre compte.</translation>
    </message>
    <message id="errorDeletingAccount">
        <source>Error deleting account</source>
        <extracomment>Shown by the account screen and its settings dialogs.</extracomment>
        <translation>Erreur lors de la suppression du compte</translation>
    </message>
    <message id="accountNotDeletedSignedOut">
        <source>Your account was not deleted: you were signed out. Sign in again to delete it.</source>
        <extracomment>Shown by the account screen when the user was signed out before the deletion could run.</extracomment>
        <translation>Votre compte n'a pas été supprimé : vous avez été déconnecté. Reconnectez-vous pour le supprimer.</translation>
    </message>
    <message id="systemLanguage">
        <source>System Language</source>
        <extracomment>Shown by the account screen and its settings dialogs.</extracomment>
        <translation>Langue du système</translation>
    </message>
    <message id="weightUnit">
        <source>Weight Unit</source>
        <extracomment>Shown by the account screen and its settings dialogs.</extracomment>
        <translation>Unité de poids</translation>
    </message>
    <message id="vorbelTheme">
        <source>VorBel theme</source>
        <extracomment>Shown by the account screen and its settings dialogs.</extracomment>
        <translation>Thème VorBel</translation>
    </message>
    <message id="themeModeLabel">
        <source>Theme Mode</source>
        <extracomment>Shown by the account screen and its settings dialogs.</extracomment>
        <translation>Mode du thème</translation>
    </message>
    <message id="light">
        <source>Light</source>
        <extracomment>Shown by the account screen and its settings dialogs.</extracomment>
        <translation>Clair</translation>
    </message>
    <message id="dark">
        <source>Dark</source>
        <extracomment>Shown by the account screen and its settings dialogs.</extracomment>
        <translation>Sombre</translation>
    </message>
    <message id="system">
        <source>System</source>
        <extracomment>Shown by the account screen and its settings dialogs.</extracomment>
        <translation>Système</translation>
    </message>
    <message id="colorSchemeLabel">
        <source>Color Scheme</source>
        <extracomment>Shown by the account screen and its settings dialogs.</extracomment>
        <translation>Schéma de couleurs</translation>
    </message>
    <message id="brzyckiTooManyRepetitions">
        <source>Brzycki works up to 36 repetitions: choose another formula</source>
        <extracomment>Shown by the one-repetition-maximum calculator under the repetitions field.</extracomment>
        <translation>Brzycki fonctionne jusqu'à 36 répétitions : choisissez une autre formule</translation>
    </message>
    <message id="databaseDamagedTitle">
        <source>Your data cannot be read</source>
        <extracomment>Title of the dialog shown when the database file is damaged.</extracomment>
        <translation>Vos données sont illisibles</translation>
    </message>
    <message id="databaseDamaged">
        <source>The database %1 is damaged: Vorbel cannot read your account or your workouts from it. The file was kept as it is, unchanged. To start afresh, close Vorbel and move the file elsewhere.</source>
        <extracomment>Shown in that dialog and by the sign-in screen; %1 is the database file's path.</extracomment>
        <translation>La base de données %1 est endommagée : Vorbel ne peut y lire ni votre compte ni vos séances. Le fichier a été conservé tel quel, sans modification. Pour repartir de zéro, fermez Vorbel et déplacez le fichier ailleurs.</translation>
    </message>
    <message id="preferencesNotWritableTitle">
        <source>Your settings cannot be saved</source>
        <extracomment>Title of the dialog shown when the preferences file cannot be written.</extracomment>
        <translation>Vos réglages ne peuvent pas être enregistrés</translation>
    </message>
    <message id="preferencesNotWritable">
        <source>The preferences file %1 cannot be written. It was kept as it is: until it can be written again, the settings you change and your workout in progress are not saved, and no new workout can be started.</source>
        <extracomment>Shown in that dialog and by the home screen when New Workout fails; %1 is the preferences file's path.</extracomment>
        <translation>Le fichier de préférences %1 ne peut pas être écrit. Il a été conservé tel quel : tant qu'il ne peut pas être réécrit, les réglages que vous modifiez et votre séance en cours ne sont pas enregistrés, et aucune nouvelle séance ne peut commencer.</translation>
    </message>
    <message id="dataFolderLostTitle">
        <source>Your data folder was removed</source>
        <extracomment>Title of the dialog shown when the data folder was removed or replaced while the program runs.</extracomment>
        <translation>Votre dossier de données a été supprimé</translation>
    </message>
    <message id="dataFolderLost">
        <source>The data folder %1 was removed or replaced while Vorbel was running.</source>
        <extracomment>Shown in the dialog that tells of a data folder removed or replaced while the program runs. %1 is the folder's path.</extracomment>
        <translation>Le dossier de données %1 a été supprimé ou remplacé pendant que Vorbel était ouvert.</translation>
    </message>
    <message id="dataFolderWrittenBack">
        <source>Written back into it: %1.</source>
        <extracomment>Shown in the dialog that tells of a data folder removed or replaced while the program runs. %1 lists what was written back.</extracomment>
        <translation>Réenregistré dans ce dossier : %1.</translation>
    </message>
    <message id="dataFolderNotWrittenBack">
        <source>Could not be written back, and is lost when Vorbel closes: %1.</source>
        <extracomment>Shown in the dialog that tells of a data folder removed or replaced while the program runs. %1 lists what could not be written back.</extracomment>
        <translation>N'a pas pu être réenregistré et sera perdu à la fermeture de Vorbel : %1.</translation>
    </message>
    <message id="dataFolderDatabase">
        <source>your account and your workouts</source>
        <extracomment>Shown in the dialog that tells of a data folder removed or replaced while the program runs. One of the things listed.</extracomment>
        <translation>votre compte et vos séances</translation>
    </message>
    <message id="dataFolderPreferences">
        <source>your settings and your workout in progress</source>
        <extracomment>Shown in the dialog that tells of a data folder removed or replaced while the program runs. One of the things listed.</extracomment>
        <translation>vos réglages et votre séance en cours</translation>
    </message>
    <message id="serviceUnavailable">
        <source>The service cannot be reached. Check your connection and try again.</source>
        <extracomment>Shown by the sign-in screen and by every screen whose request to the store got no answer.</extracomment>
        <translation>Le service est injoignable. Vérifiez votre connexion et réessayez.</translation>
    </message>
    <message id="tooManyAttempts">
        <source>Too many attempts. Please wait a moment and try again.</source>
        <extracomment>Shown by the sign-in screen when the store refuses sign-ins for a while.</extracomment>
        <translation>Trop de tentatives. Veuillez patienter un moment et réessayer.</translation>
    </message>
    <message id="tooManyAttemptsWait">
        <source>Too many attempts. Please wait %1 and try again.</source>
        <extracomment>Shown by the sign-in screen when the store refuses sign-ins for a while. Arguments: %1 the wait, "30 s" or "5 min".</extracomment>
        <translation>Trop de tentatives. Veuillez patienter %1 avant de réessayer.</translation>
    </message>
    <message id="passwordTooLong">
        <source>The password is too long: it may have at most 4,096 characters.</source>
        <extracomment>Shown by the sign-in screen.</extracomment>
        <translation>Le mot de passe est trop long : il peut contenir au plus 4096 caractères.</translation>
    </message>
    <message id="incorrectEmailOrPassword">
        <source>Incorrect email address or password</source>
        <extracomment>Shown by the sign-in screen when the store does not tell which of the two is wrong.</extracomment>
        <translation>Adresse email ou mot de passe incorrect</translation>
    </message>
</context>
</TS>
