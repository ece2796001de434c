<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
<context>
    <name></name>
    <message id="cancel">
        <source>Cancel</source>
        <extracomment>Shown by the confirmation dialogs of the home, workout, editor and account screens.</extracomment>
        <translation>Cancelar</translation>
    </message>
    <message id="continueLabel">
        <source>Continue</source>
        <extracomment>Shown by the new-workout, load-workout and save-and-close confirmations.</extracomment>
        <translation>Continuar</translation>
    </message>
    <message id="deleteLabel">
        <source>Delete</source>
        <extracomment>Shown by the delete buttons, tooltips and confirmations of the workout, editor and account screens.</extracomment>
        <translation>Eliminar</translation>
    </message>
    <message id="close">
        <source>Close</source>
        <extracomment>Shown by the account screen's theme, language and unit dialogs.</extracomment>
        <translation>Cerrar</translation>
    </message>
    <message id="yes">
        <source>Yes</source>
        <extracomment>Shown by the resume-exercise question of the workout screen, the weight statistics' disclaimer.</extracomment>
        <translation>Sí</translation>
    </message>
    <message id="no">
        <source>No</source>
        <extracomment>Shown by the same two dialogs.</extracomment>
        <translation>No</translation>
    </message>
    <message id="saveDraft">
        <source>Save draft</source>
        <extracomment>Shown by the app-bar action of the workout and add-exercise screens.</extracomment>
        <translation>Guardar borrador</translation>
    </message>
    <message id="draftSaved">
        <source>Draft saved</source>
        <extracomment>Shown by the short message after that action.</extracomment>
        <translation>Borrador guardado</translation>
    </message>
    <message id="saveAndClose">
        <source>Save and Close</source>
        <extracomment>Shown by the floating button of the workout and add-exercise screens.</extracomment>
        <translation>Guardar y cerrar</translation>
    </message>
    <message id="mustBeLoggedIn">
        <source>You must be logged in</source>
        <extracomment>Shown by the exercise history look-ups, deletion in the editor.</extracomment>
        <translation>Debes iniciar sesión</translation>
    </message>
    <message id="unexpectedError">
        <source>An unexpected error occurred</source>
        <extracomment>Shown by the sign-in screen, account deletion.</extracomment>
        <translation>Ocurrió un error inesperado</translation>
    </message>
    <message id="addExercise">
        <source>Add Exercise</source>
        <extracomment>Shown by the workout screen button, add-exercise title.</extracomment>
        <translation>Añadir ejercicio</translation>
    </message>
    <message id="editExercise">
        <source>Edit Exercise</source>
        <extracomment>Shown by the workout screen tooltip, add-exercise title when editing.</extracomment>
        <translation>Editar ejercicio</translation>
    </message>
    <message id="addCardio">
        <source>Add Cardio</source>
        <extracomment>Shown by the workout screen button.</extracomment>
        <translation>Añadir cardio</translation>
    </message>
    <message id="editCardioExercise">
        <source>Edit Cardio Exercise</source>
        <extracomment>Shown by the workout screen tooltip, add-cardio title when editing.</extracomment>
        <translation>Editar ejercicio de cardio</translation>
    </message>
    <message id="startTime">
        <source>Start Time:</source>
        <extracomment>Shown by the phase time fields of the workout screen.</extracomment>
        <translation>Hora de inicio:</translation>
    </message>
    <message id="endTime">
        <source>End Time:</source>
        <extracomment>Shown by the phase time fields of the workout screen.</extracomment>
        <translation>Hora de fin:</translation>
    </message>
    <message id="errorDisplayingData">
        <source>Error displaying data</source>
        <extracomment>Shown by the history boxes of the add-exercise and add-cardio screens.</extracomment>
        <translation>Error al mostrar los datos</translation>
    </message>
    <message id="login">
        <source>Login</source>
        <extracomment>Shown by the sign-in screen.</extracomment>
        <translation>Iniciar sesión</translation>
    </message>
    <message id="signUp">
        <source>Sign Up</source>
        <extracomment>Shown by the sign-in screen.</extracomment>
        <translation>Registrarse</translation>
    </message>
    <message id="link_account_instruction">
        <source>An account already exists for %1. Please sign in with your password first to link your Google account.</source>
        <extracomment>Shown by the sign-in screen. Arguments: %1 email.</extracomment>
        <translation>Ya existe una cuenta para %1. Por favor, inicia sesión primero con tu contraseña para vincular tu cuenta de Google.</translation>
    </message>
    <message id="loginToAccessAccount">
        <source>Login to access your account</source>
        <extracomment>Shown by the sign-in screen.</extracomment>
        <translation>Inicia sesión para acceder a tu cuenta</translation>
    </message>
    <message id="createAccountToStart">
        <source>Create an account to get started</source>
        <extracomment>Shown by the sign-in screen.</extracomment>
        <translation>Crea una cuenta para empezar</translation>
    </message>
    <message id="continueWithGoogle">
        <source>Continue with Google</source>
        <extracomment>Shown by the sign-in screen.</extracomment>
        <translation>Continuar con Google</translation>
    </message>
    <message id="otherLoginOptions">
        <source>Other login options</source>
        <extracomment>Shown by the sign-in screen.</extracomment>
        <translation>Otras opciones de inicio de sesión</translation>
    </message>
    <message id="email">
        <source>Email</source>
        <extracomment>Shown by the sign-in screen; the account screen and its settings dialogs.</extracomment>
        <translation>Correo electrónico</translation>
    </message>
    <message id="password">
        <source>Password</source>
        <extracomment>Shown by the sign-in screen.</extracomment>
        <translation>Contraseña</translation>
    </message>
    <message id="noAccountSignUp">
        <source>Don't have an account? Sign Up</source>
        <extracomment>Shown by the sign-in screen.</extracomment>
        <translation>¿No tienes cuenta? Regístrate</translation>
    </message>
    <message id="haveAccountLogin">
        <source>Already have an account? Login</source>
        <extracomment>Shown by the sign-in screen.</extracomment>
        <translation>¿Ya tienes cuenta? Inicia sesión</translation>
    </message>
    <message id="forgotPassword">
        <source>Forgot Password?</source>
        <extracomment>Shown by the sign-in screen.</extracomment>
        <translation>¿Olvidaste tu contraseña?</translation>
    </message>
    <message id="enterEmailAddress">
        <source>Please enter an email address</source>
        <extracomment>Shown by the sign-in screen.</extracomment>
        <translation>Por favor, introduce una dirección de correo electrónico</translation>
    </message>
    <message id="enterPassword">
        <source>Please enter a password</source>
        <extracomment>Shown by the sign-in screen.</extracomment>
        <translation>Por favor, introduce una contraseña</translation>
    </message>
    <message id="invalidEmail">
        <source>Invalid email address</source>
        <extracomment>Shown by the sign-in screen.</extracomment>
        <translation>Dirección de correo electrónico inválida</translation>
    </message>
    <message id="passwordTooShort">
        <source>Password must be at least 6 characters long</source>
        <extracomment>Shown by the sign-in screen.</extracomment>
        <translation>La contraseña debe tener al menos 6 caracteres</translation>
    </message>
    <message id="passwordResetSent">
        <source>Password reset link sent by email</source>
        <extracomment>Shown by the sign-in screen.</extracomment>
        <translation>Enlace de restablecimiento de contraseña enviado por correo electrónico</translation>
    </message>
    <message id="errorTryAgain">
        <source>An error occurred. Please try again.</source>
        <extracomment>Shown by the sign-in screen.</extracomment>
        <translation>Ocurrió un error. Por favor, inténtalo de nuevo.</translation>
    </message>
    <message id="accountDisabled">
        <source>This account has been disabled</source>
        <extracomment>Shown by the sign-in screen.</extracomment>
        <translation>Esta cuenta ha sido deshabilitada</translation>
    </message>
    <message id="signedOutAccountDisabled">
        <source>You have been signed out: the account has been disabled. Please sign in again.</source>
        <extracomment>Shown by the sign-in screen after the cloud service ended the session.</extracomment>
        <translation>Se ha cerrado tu sesión: la cuenta ha sido deshabilitada. Por favor, inicia sesión de nuevo.</translation>
    </message>
    <message id="signedOutAccountDeleted">
        <source>You have been signed out: the account no longer exists. Please sign in again.</source>
        <extracomment>Shown by the sign-in screen after the cloud service ended the session.</extracomment>
        <translation>Se ha cerrado tu sesión: la cuenta ya no existe. Por favor, inicia sesión de nuevo.</translation>
    </message>
    <message id="signedOutSignInRevoked">
        <source>You have been signed out: the sign-in has expired or was revoked. Please sign in again.</source>
        <extracomment>Shown by the sign-in screen after the cloud service ended the session.</extracomment>
        <translation>Se ha cerrado tu sesión: el inicio de sesión ha caducado o ha sido revocado. Por favor, inicia sesión de nuevo.</translation>
    </message>
    <message id="signedOut">
        <source>You have been signed out. Please sign in again.</source>
        <extracomment>Shown by the sign-in screen after the cloud service ended the session.</extracomment>
        <translation>Se ha cerrado tu sesión. Por favor, inicia sesión de nuevo.</translation>
    </message>
    <message id="noAccountForEmail">
        <source>No account found with this email address</source>
        <extracomment>Shown by the sign-in screen.</extracomment>
        <translation>No se encontró ninguna cuenta con esta dirección de correo electrónico</translation>
    </message>
    <message id="incorrectPassword">
        <source>Incorrect password</source>
        <extracomment>Shown by the sign-in screen.</extracomment>
        <translation>Contraseña incorrecta</translation>
    </message>
    <message id="emailInUse">
        <source>This email address is already in use</source>
        <extracomment>Shown by the sign-in screen.</extracomment>
        <translation>Esta dirección de correo electrónico ya está en uso</translation>
    </message>
    <message id="operationNotAllowed">
        <source>This operation is not allowed</source>
        <extracomment>Shown by the sign-in screen.</extracomment>
        <translation>Esta operación no está permitida</translation>
    </message>
    <message id="cannot_launch_url">
        <source>Could not launch URL: %1</source>
        <extracomment>Shown by the Google sign-in of the sign-in screen. Arguments: %1 url.</extracomment>
        <translation>No se pudo abrir la URL: %1</translation>
    </message>
    <message id="authTimedOut">
        <source>Authentication timed out. Please try again.</source>
        <extracomment>Shown by the Google sign-in of the sign-in screen.</extracomment>
        <translation>Tiempo de espera de autenticación agotado. Por favor, inténtalo de nuevo.</translation>
    </message>
    <message id="authSuccessfulCloseWindow">
        <source>Authentication successful! You can close this window.</source>
        <extracomment>Shown by the Google sign-in of the sign-in screen.</extracomment>
        <translation>¡Autenticación exitosa! Puedes cerrar esta ventana.</translation>
    </message>
    <message id="authCodeMissing">
        <source>Authentication code missing in redirect.</source>
        <extracomment>Shown by the Google sign-in of the sign-in screen.</extracomment>
        <translation>Falta el código de autenticación en la redirección.</translation>
    </message>
    <message id="tokenExchangeFailed">
        <source>Failed to exchange authorization code for tokens</source>
        <extracomment>Shown by the Google sign-in of the sign-in screen.</extracomment>
        <translation>Error al intercambiar el código de autorización por tokens</translation>
    </message>
    <message id="idTokenMissing">
        <source>ID token missing in Google response.</source>
        <extracomment>Shown by the Google sign-in of the sign-in screen.</extracomment>
        <translation>Falta el token de identificación (ID token) en la respuesta de Google.</translation>
    </message>
    <message id="errorDuringGoogleSignIn">
        <source>Error during Google Sign-In</source>
        <extracomment>Shown by the Google sign-in of the sign-in screen.</extracomment>
        <translation>Error durante el inicio de sesión con Google</translation>
    </message>
    <message id="googleSignInFailed">
        <source>Google Sign-In failed</source>
        <extracomment>Shown by the Google sign-in of the sign-in screen.</extracomment>
        <translation>Falló el inicio de sesión con Google</translation>
    </message>
    <message id="googleAccountLinked">
        <source>Google account linked successfully!</source>
        <extracomment>Shown by the Google sign-in of the sign-in screen.</extracomment>
        <translation>¡Cuenta de Google vinculada con éxito!</translation>
    </message>
    <message id="link_account_error">
        <source>Failed to link Google account: %1</source>
        <extracomment>Shown by the Google sign-in of the sign-in screen. Arguments: %1 code.</extracomment>
        <translation>Error al vincular la cuenta de Google: %1</translation>
    </message>
    <message id="home">
        <source>Home</source>
        <extracomment>Shown by the home screen.</extracomment>
        <translation>Inicio</translation>
    </message>
    <message id="welcomeTo">
        <source>Welcome to</source>
        <extracomment>Shown by the home screen.</extracomment>
        <translation>Bienvenido a</translation>
    </message>
    <message id="logYourWorkouts">
        <source>Log Your Workouts, </source>
        <extracomment>Shown by the home screen.</extracomment>
        <translation>Registra tus entrenamientos, </translation>
    </message>
    <message id="trackYourProgress">
        <source>Track Your Progress</source>
        <extracomment>Shown by the home screen.</extracomment>
        <translation>Sigue tu progreso</translation>
    </message>
    <message id="stayMotivated">
        <source>, Stay Motivated</source>
        <extracomment>Shown by the home screen.</extracomment>
        <translation>, Mantente motivado</translation>
    </message>
    <message id="personalWorkoutTracker">
        <source>VorBel is your personal workout tracker designed to help you stay consistent and focused on your fitness journey.</source>
        <extracomment>Shown by the home screen.</extracomment>
        <translation>VorBel es tu rastreador de ejercicios personal diseñado para ayudarte a mantenerte constante y enfocado en tu viaje de acondicionamiento físico.</translation>
    </message>
    <message id="newWorkoutHome">
        <source>New Workout</source>
        <extracomment>Shown by the home screen.</extracomment>
        <translation>Nuevo entrenamiento</translation>
    </message>
    <message id="lastWorkouts">
        <source>Last Workouts</source>
        <extracomment>Shown by the home screen.</extracomment>
        <translation>Últimos entrenamientos</translation>
    </message>
    <message id="noWorkoutsFound">
        <source>No workouts found</source>
        <extracomment>Shown by the home screen; the saved-workouts editor.</extracomment>
        <translation>No se encontraron sesiones</translation>
    </message>
    <message id="editWorkoutHome">
        <source>Edit Workout</source>
        <extracomment>Shown by the home screen.</extracomment>
        <translation>Editar entrenamiento</translation>
    </message>
    <message id="noTypeSpecified">
        <source>No type specified</source>
        <extracomment>Shown by the home screen.</extracomment>
        <translation>Ningún tipo especificado</translation>
    </message>
    <message id="workoutInProgress">
        <source>Workout in Progress</source>
        <extracomment>Shown by the home screen; the saved-workouts editor.</extracomment>
        <translation>Sesión en curso</translation>
    </message>
    <message id="unsavedWorkoutStartNew">
        <source>An unsaved workout exists. Do you really want to start a new one?</source>
        <extracomment>Shown by the home screen.</extracomment>
        <translation>Existe una sesión no guardada. ¿Realmente quieres empezar una nueva?</translation>
    </message>
    <message id="newWorkoutTitle">
        <source>New Workout</source>
        <extracomment>Shown by the workout screen.</extracomment>
        <translation>Nueva sesión</translation>
    </message>
    <message id="editWorkoutTitle">
        <source>Edit Workout</source>
        <extracomment>Shown by the workout screen.</extracomment>
        <translation>Editar sesión</translation>
    </message>
    <message id="saveChanges">
        <source>Save changes</source>
        <extracomment>Shown by the workout screen.</extracomment>
        <translation>Guardar cambios</translation>
    </message>
    <message id="resumeAddingExercise">
        <source>Resume Adding Exercise?</source>
        <extracomment>Shown by the workout screen.</extracomment>
        <translation>¿Reanudar la adición del ejercicio?</translation>
    </message>
    <message id="exerciseBeingAdded">
        <source>An exercise is currently being added. Would you like to resume entering it?</source>
        <extracomment>Shown by the workout screen.</extracomment>
        <translation>Un ejercicio está en proceso de ser añadido. ¿Deseas reanudar la entrada?</translation>
    </message>
    <message id="confirmation">
        <source>Confirmation</source>
        <extracomment>Shown by the workout screen.</extracomment>
        <translation>Confirmación</translation>
    </message>
    <message id="saveAndCloseWarning">
        <source>Warning: by saving and closing the current workout, you will no longer be able to use the automatic timing functions. You can still manually edit the start and end times. Do you want to continue?</source>
        <extracomment>Shown by the workout screen.</extracomment>
        <translation>Advertencia: al guardar y cerrar la sesión actual, ya no podrás usar las funciones de cronometraje automático. Aún podrás editar manualmente las horas de inicio y fin. ¿Quieres continuar?</translation>
    </message>
    <message id="loginToSave">
        <source>Login to save</source>
        <extracomment>Shown by the workout screen.</extracomment>
        <translation>Inicia sesión para guardar</translation>
    </message>
    <message id="phasesAutoCompleted">
        <source>Warning: Some phases had no end time and were automatically completed.</source>
        <extracomment>Shown by the workout screen.</extracomment>
        <translation>Advertencia: Algunas fases no tenían hora de finalización y se completaron automáticamente.</translation>
    </message>
    <message id="workoutSavedSuccessfully">
        <source>Workout saved successfully</source>
        <extracomment>Shown by the workout screen.</extracomment>
        <translation>Sesión guardada con éxito</translation>
    </message>
    <message id="saveError">
        <source>Error: %1</source>
        <extracomment>Shown by the workout screen. Arguments: %1 detail.</extracomment>
        <translation>Error: %1</translation>
    </message>
    <message id="workoutDate">
        <source>Workout of %1</source>
        <extracomment>Shown by the workout screen. Arguments: %1 date.</extracomment>
        <translation>Sesión del %1</translation>
    </message>
    <message id="instructions">
        <source>Instructions</source>
        <extracomment>Shown by the workout screen.</extracomment>
        <translation>Instrucciones</translation>
    </message>
    <message id="workoutInstructions">
        <source>To create your workout:

1. Select a predefined workout type or customize it
2. Activate timers for each phase
3. Add your exercises and cardio
4. Save your workout when finished.</source>
        <extracomment>Shown by the workout screen.</extracomment>
        <translation>Para crear tu sesión:

1. Selecciona un tipo de sesión predefinido o personalízala
2. Activa los cronómetros para cada fase
3. Añade tus ejercicios y cardio
4. Guarda tu sesión cuando termines.</translation>
    </message>
    <message id="understood">
        <source>Understood</source>
        <extracomment>Shown by the workout screen.</extracomment>
        <translation>Entendido</translation>
    </message>
    <message id="totalDurationValue">
        <source>Total duration: %1</source>
        <extracomment>Shown by the workout screen. Arguments: %1 duration.</extracomment>
        <translation>Duración total: %1</translation>
    </message>
    <message id="workoutType">
        <source>Workout Type</source>
        <extracomment>Shown by the workout screen.</extracomment>
        <translation>Tipo de sesión</translation>
    </message>
    <message id="detailedTargetedMuscles">
        <source>Detailed list of targeted muscles</source>
        <extracomment>Shown by the workout screen.</extracomment>
        <translation>Lista detallada de músculos trabajados</translation>
    </message>
    <message id="durationValue">
        <source>Duration: %1</source>
        <extracomment>Shown by the workout screen. Arguments: %1 duration.</extracomment>
        <translation>Duración: %1</translation>
    </message>
    <message id="startAt">
        <source>Start: %1</source>
        <extracomment>Shown by the workout screen. Arguments: %1 time.</extracomment>
        <translation>Inicio: %1</translation>
    </message>
    <message id="endAt">
        <source>End: %1</source>
        <extracomment>Shown by the workout screen. Arguments: %1 time.</extracomment>
        <translation>Fin: %1</translation>
    </message>
    <message id="elapsedTime">
        <source>Elapsed time: %1</source>
        <extracomment>Shown by the workout screen. Arguments: %1 duration.</extracomment>
        <translation>Tiempo transcurrido: %1</translation>
    </message>
    <message id="start">
        <source>Start</source>
        <extracomment>Shown by the workout screen; the stopwatch; the rest timer.</extracomment>
        <translation>Iniciar</translation>
    </message>
    <message id="finish">
        <source>Finish</source>
        <extracomment>Shown by the workout screen.</extracomment>
        <translation>Terminar</translation>
    </message>
    <message id="reset">
        <source>Reset</source>
        <extracomment>Shown by the workout screen; the tools page and its one-repetition-maximum calculator; the stopwatch; the rest timer.</extracomment>
        <translation>Reiniciar</translation>
    </message>
    <message id="confirmReset">
        <source>Confirm Reset</source>
        <extracomment>Shown by the workout screen.</extracomment>
        <translation>Confirmar reinicio</translation>
    </message>
    <message id="resetPhaseQuestion">
        <source>Do you really want to reset this phase? This action is irreversible.</source>
        <extracomment>Shown by the workout screen.</extracomment>
        <translation>¿Realmente quieres reiniciar esta fase? Esta acción es irreversible.</translation>
    </message>
    <message id="exercisesHeading">
        <source>Exercises</source>
        <extracomment>Shown by the workout screen; the statistics screen.</extracomment>
        <translation>Ejercicios</translation>
    </message>
    <message id="setCount">
        <source>%1 set(s)</source>
        <extracomment>Shown by the workout screen. Arguments: %1 count.</extracomment>
        <translation>%1 serie(s)</translation>
    </message>
    <message id="tonnageValueUnit">
        <source>Tonnage: %1 %2</source>
        <extracomment>Shown by the workout screen. Arguments: %1 value, %2 unit.</extracomment>
        <translation>Tonelaje: %1 %2</translation>
    </message>
    <message id="totalTonnageValueUnit">
        <source>Total Tonnage: %1 %2</source>
        <extracomment>Shown by the workout screen. Arguments: %1 value, %2 unit.</extracomment>
        <translation>Tonelaje total: %1 %2</translation>
    </message>
    <message id="viewTonnageStatistics">
        <source>View tonnage statistics</source>
        <extracomment>Shown by the workout screen.</extracomment>
        <translation>Ver estadísticas de tonelaje</translation>
    </message>
    <message id="confirmDeletion">
        <source>Confirm Deletion</source>
        <extracomment>Shown by the workout screen; the saved-workouts editor.</extracomment>
        <translation>Confirmar eliminación</translation>
    </message>
    <message id="deleteExerciseQuestion">
        <source>Do you really want to delete this exercise?</source>
        <extracomment>Shown by the workout screen.</extracomment>
        <translation>¿Realmente quieres eliminar este ejercicio?</translation>
    </message>
    <message id="cardioExercisesHeading">
        <source>Cardio Exercises</source>
        <extracomment>Shown by the workout screen.</extracomment>
        <translation>Ejercicios de Cardio</translation>
    </message>
    <message id="deleteCardioQuestion">
        <source>Do you really want to delete this cardio exercise?</source>
        <extracomment>Shown by the workout screen.</extracomment>
        <translation>¿Realmente quieres eliminar este ejercicio de cardio?</translation>
    </message>
    <message id="weightWithUnit">
        <source>Weight (%1)</source>
        <extracomment>Shown by the workout screen; the weight statistics screen. Arguments: %1 unit.</extracomment>
        <translation>Peso (%1)</translation>
    </message>
    <message id="bodyFatPercentage">
        <source>Body Fat Percentage (%)</source>
        <extracomment>Shown by the workout screen.</extracomment>
        <translation>Porcentaje de grasa corporal (%)</translation>
    </message>
    <message id="notesLabel">
        <source>Notes</source>
        <extracomment>Shown by the workout screen.</extracomment>
        <translation>Notas</translation>
    </message>
    <message id="searchExercise">
        <source>Search exercise</source>
        <extracomment>Shown by the add-exercise screen.</extracomment>
        <translation>Buscar ejercicio</translation>
    </message>
    <message id="exerciseNotEditable">
        <source>Exercise (not editable)</source>
        <extracomment>Shown by the add-exercise screen.</extracomment>
        <translation>Ejercicio (no editable)</translation>
    </message>
    <message id="selectOrEnterExercise">
        <source>Please select or enter an exercise</source>
        <extracomment>Shown by the add-exercise screen.</extracomment>
        <translation>Por favor, selecciona o introduce un ejercicio</translation>
    </message>
    <message id="showMoreExercises">
        <source>Show more exercises</source>
        <extracomment>Shown by the add-exercise screen.</extracomment>
        <translation>Mostrar más ejercicios</translation>
    </message>
    <message id="searchFilters">
        <source>Search Filters</source>
        <extracomment>Shown by the add-exercise screen.</extracomment>
        <translation>Filtros de búsqueda</translation>
    </message>
    <message id="allMuscleGroups">
        <source>All Muscle Groups</source>
        <extracomment>Shown by the add-exercise screen.</extracomment>
        <translation>Todos los grupos musculares</translation>
    </message>
    <message id="muscleGroupsLabel">
        <source>Muscle Groups:</source>
        <extracomment>Shown by the add-exercise screen.</extracomment>
        <translation>Grupos musculares:</translation>
    </message>
    <message id="sets_for_exercise">
        <source>Sets for %1</source>
        <extracomment>Shown by the add-exercise screen. Arguments: %1 exercise.</extracomment>
        <translation>Series para %1</translation>
    </message>
    <message id="addSet">
        <source>Add Set</source>
        <extracomment>Shown by the add-exercise screen.</extracomment>
        <translation>Añadir serie</translation>
    </message>
    <message id="duplicate">
        <source>Duplicate</source>
        <extracomment>Shown by the add-exercise screen.</extracomment>
        <translation>Duplicar</translation>
    </message>
    <message id="repetitionsLabel">
        <source>Repetitions</source>
        <extracomment>Shown by the add-exercise screen; the exercise history of the add-exercise and add-cardio screens.</extracomment>
        <translation>Repeticiones</translation>
    </message>
    <message id="loadLabel">
        <source>Load</source>
        <extracomment>Shown by the add-exercise screen.</extracomment>
        <translation>Carga</translation>
    </message>
    <message id="additionalWeightLabel">
        <source>Additional Weight</source>
        <extracomment>Shown by the add-exercise screen.</extracomment>
        <translation>Lastre</translation>
    </message>
    <message id="unilateral">
        <source>Unilateral</source>
        <extracomment>Shown by the add-exercise screen.</extracomment>
        <translation>Unilateral</translation>
    </message>
    <message id="bodyWeight">
        <source>Body Weight</source>
        <extracomment>Shown by the add-exercise screen; the exercise history of the add-exercise and add-cardio screens.</extracomment>
        <translation>Peso corporal</translation>
    </message>
    <message id="rpeLabel">
        <source>RPE:</source>
        <extracomment>Shown by the add-exercise screen; the exercise history of the add-exercise and add-cardio screens.</extracomment>
        <translation>RPE:</translation>
    </message>
    <message id="viewHistory">
        <source>View History</source>
        <extracomment>Shown by the exercise history of the add-exercise and add-cardio screens; the add-cardio screen.</extracomment>
        <translation>Ver historial</translation>
    </message>
    <message id="hide">
        <source>Hide</source>
        <extracomment>Shown by the exercise history of the add-exercise and add-cardio screens; the add-cardio screen.</extracomment>
        <translation>Ocultar</translation>
    </message>
    <message id="no_data_found">
        <source>No data found for %1</source>
        <extracomment>Shown by the exercise history of the add-exercise and add-cardio screens. Arguments: %1 exercise.</extracomment>
        <translation>No se encontraron datos para %1</translation>
    </message>
    <message id="error">
        <source>Error: %1</source>
        <extracomment>Shown by the exercise history of the add-exercise and add-cardio screens; the saved-workouts editor. Arguments: %1 detail.</extracomment>
        <translation>Error: %1</translation>
    </message>
    <message id="last_exercise_date">
        <source>Last %1 on %2</source>
        <extracomment>Shown by the exercise history of the add-exercise and add-cardio screens. Arguments: %1 date, %2 exercise.</extracomment>
        <translation>Último %1 el %2</translation>
    </message>
    <message id="last_cardio_date">
        <source>Last %1 on %2</source>
        <extracomment>Shown by the exercise history of the add-exercise and add-cardio screens. Arguments: %1 date, %2 exercise.</extracomment>
        <translation>Último %1 el %2</translation>
    </message>
    <message id="set_number">
        <source>Set %1</source>
        <extracomment>Shown by the exercise history of the add-exercise and add-cardio screens. Arguments: %1 number.</extracomment>
        <translation>Serie %1</translation>
    </message>
    <message id="noSetsRecorded">
        <source>No sets recorded</source>
        <extracomment>Shown by the exercise history of the add-exercise and add-cardio screens.</extracomment>
        <translation>No hay series registradas</translation>
    </message>
    <message id="duration_label">
        <source>Duration: %1 minutes</source>
        <extracomment>Shown by the exercise history of the add-exercise and add-cardio screens. Arguments: %1 duration.</extracomment>
        <translation>Duración: %1 minutos</translation>
    </message>
    <message id="notes_label">
        <source>Notes: %1</source>
        <extracomment>Shown by the exercise history of the add-exercise and add-cardio screens. Arguments: %1 notes.</extracomment>
        <translation>Notas: %1</translation>
    </message>
    <message id="addCardioExerciseTitle">
        <source>Add Cardio Exercise</source>
        <extracomment>Shown by the add-cardio screen.</extracomment>
        <translation>Añadir ejercicio de cardio</translation>
    </message>
    <message id="searchCardioExercise">
        <source>Search cardio exercise</source>
        <extracomment>Shown by the add-cardio screen.</extracomment>
        <translation>Buscar ejercicio de cardio</translation>
    </message>
    <message id="durationMinutes">
        <source>Duration (minutes)</source>
        <extracomment>Shown by the add-cardio screen.</extracomment>
        <translation>Duración (minutos)</translation>
    </message>
    <message id="minutesCount">
        <source>%1 minutes</source>
        <extracomment>Shown by the add-cardio screen. Arguments: %1 count.</extracomment>
        <translation>%1 minutos</translation>
    </message>
    <message id="notesOptional">
        <source>Notes (optional)</source>
        <extracomment>Shown by the add-cardio screen.</extracomment>
        <translation>Notas (opcional)</translation>
    </message>
    <message id="save">
        <source>Save</source>
        <extracomment>Shown by the add-cardio screen.</extracomment>
        <translation>Guardar</translation>
    </message>
    <message id="pleaseSelectExercise">
        <source>Please select an exercise</source>
        <extracomment>Shown by the add-cardio screen.</extracomment>
        <translation>Por favor, selecciona un ejercicio</translation>
    </message>
    <message id="editWorkoutSaved">
        <source>Edit Workout</source>
        <extracomment>Shown by the saved-workouts editor.</extracomment>
        <translation>Editar sesión</translation>
    </message>
    <message id="workoutsForDate">
        <source>Workouts for %1</source>
        <extracomment>Shown by the saved-workouts editor. Arguments: %1 date.</extracomment>
        <translation>Sesiones del %1</translation>
    </message>
    <message id="loadMoreLabel">
        <source>Load more...</source>
        <extracomment>Shown by the saved-workouts editor.</extracomment>
        <translation>Cargar más...</translation>
    </message>
    <message id="unsavedWorkoutLoadAnother">
        <source>An unsaved workout exists. Do you really want to load another workout?</source>
        <extracomment>Shown by the saved-workouts editor.</extracomment>
        <translation>Existe una sesión no guardada. ¿Realmente quieres cargar otra sesión?</translation>
    </message>
    <message id="workoutLoadedSuccessfully">
        <source>Workout loaded successfully</source>
        <extracomment>Shown by the saved-workouts editor.</extracomment>
        <translation>Sesión cargada con éxito</translation>
    </message>
    <message id="errorLoadingWorkout">
        <source>Error loading workout</source>
        <extracomment>Shown by the saved-workouts editor.</extracomment>
        <translation>Error al cargar la sesión</translation>
    </message>
    <message id="deleteSeanceConfirmation">
        <source>Do you really want to delete the workout from %1?</source>
        <extracomment>Shown by the saved-workouts editor. Arguments: %1 date.</extracomment>
        <translation>¿Realmente quieres eliminar la sesión del %1?</translation>
    </message>
    <message id="workoutDeletedSuccessfully">
        <source>Workout deleted successfully.</source>
        <extracomment>Shown by the saved-workouts editor.</extracomment>
        <translation>Sesión eliminada con éxito.</translation>
    </message>
    <message id="statistics">
        <source>Statistics</source>
        <extracomment>Shown by the statistics screen.</extracomment>
        <translation>Estadísticas</translation>
    </message>
    <message id="last7Days">
        <source>Last 7 days</source>
        <extracomment>Shown by the statistics screen; the weight statistics screen.</extracomment>
        <translation>Últimos 7 días</translation>
    </message>
    <message id="last30Days">
        <source>Last 30 days</source>
        <extracomment>Shown by the statistics screen; the weight statistics screen.</extracomment>
        <translation>Últimos 30 días</translation>
    </message>
    <message id="last12Months">
        <source>Last 12 months</source>
        <extracomment>Shown by the statistics screen; the weight statistics screen.</extracomment>
        <translation>Últimos 12 meses</translation>
    </message>
    <message id="weightEvolution">
        <source>Weight Evolution</source>
        <extracomment>Shown by the statistics screen; the weight statistics screen.</extracomment>
        <translation>Evolución del peso</translation>
    </message>
    <message id="bodyFatEvolution">
        <source>Body Fat Evolution (%)</source>
        <extracomment>Shown by the statistics screen; the weight statistics screen.</extracomment>
        <translation>Evolución de la grasa corporal (%)</translation>
    </message>
    <message id="summary">
        <source>Summary</source>
        <extracomment>Shown by the statistics screen.</extracomment>
        <translation>Resumen</translation>
    </message>
    <message id="workoutsStat">
        <source>Workouts</source>
        <extracomment>Shown by the statistics screen.</extracomment>
        <translation>Sesiones</translation>
    </message>
    <message id="muscleGroupsStat">
        <source>Muscle Groups</source>
        <extracomment>Shown by the statistics screen.</extracomment>
        <translation>Grupos musculares</translation>
    </message>
    <message id="perDayUnit">
        <source>day</source>
        <extracomment>Shown by the statistics screen.</extracomment>
        <translation>día</translation>
    </message>
    <message id="perWorkoutUnit">
        <source>Workout</source>
        <extracomment>Shown by the statistics screen.</extracomment>
        <translation>Sesión</translation>
    </message>
    <message id="averageDuration">
        <source>Average Duration</source>
        <extracomment>Shown by the statistics screen.</extracomment>
        <translation>Duración promedio</translation>
    </message>
    <message id="totalDurationStats">
        <source>Total duration: </source>
        <extracomment>Shown by the statistics screen.</extracomment>
        <translation>Duración total: </translation>
    </message>
    <message id="totalTonnageLabel">
        <source>Total Tonnage</source>
        <extracomment>Shown by the statistics screen; the tonnage page.</extracomment>
        <translation>Tonelaje Total</translation>
    </message>
    <message id="noWeightBodyFatData">
        <source>No weight/body fat data available</source>
        <extracomment>Shown by the weight statistics screen.</extracomment>
        <translation>No hay datos de peso/grasa corporal disponibles</translation>
    </message>
    <message id="medicalDisclaimer">
        <source>Medical Disclaimer</source>
        <extracomment>Shown by the weight statistics screen.</extracomment>
        <translation>Descargo de responsabilidad médica</translation>
    </message>
    <message id="medicalDisclaimerText">
        <source>This application is not a medical device. The data displayed is provided for informational purposes only and does not constitute medical advice. For any questions regarding your health, please consult a qualified healthcare professional. Are you sure you want to display the weight and body fat percentage charts?</source>
        <extracomment>Shown by the weight statistics screen.</extracomment>
        <translation>Esta aplicación no es un dispositivo médico. Los datos mostrados se proporcionan únicamente con fines informativos y no constituyen asesoramiento médico. Para cualquier pregunta relacionada con su salud, consulte a un profesional sanitario cualificado. ¿Está seguro de que desea mostrar los gráficos de peso y porcentaje de grasa corporal?</translation>
    </message>
    <message id="tonnageStatistics">
        <source>Tonnage Statistics</source>
        <extracomment>Shown by the tonnage page.</extracomment>
        <translation>Estadísticas de Tonelaje</translation>
    </message>
    <message id="setsCount">
        <source>%1 sets</source>
        <extracomment>Shown by the tonnage page. Arguments: %1 count.</extracomment>
        <translation>%1 series</translation>
    </message>
    <message id="restTimer">
        <source>Rest Timer</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Temporizador de descanso</translation>
    </message>
    <message id="stopwatch">
        <source>Stopwatch</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Cronómetro</translation>
    </message>
    <message id="oneRmCalculator">
        <source>1RM Calculator</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Calculadora de 1RM</translation>
    </message>
    <message id="weightLifted">
        <source>Weight Lifted</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Peso levantado</translation>
    </message>
    <message id="weightExample">
        <source>e.g., 67.50</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>ej: 67.50</translation>
    </message>
    <message id="numberOfRepetitions">
        <source>Number of Repetitions</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Número de repeticiones</translation>
    </message>
    <message id="calculationFormula">
        <source>Calculation Formula</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Fórmula de cálculo</translation>
    </message>
    <message id="calculate">
        <source>Calculate</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Calcular</translation>
    </message>
    <message id="yourOneRm">
        <source>YOUR 1RM</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>TU 1RM</translation>
    </message>
    <message id="formulaUsed">
        <source>Formula Used</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Fórmula utilizada</translation>
    </message>
    <message id="loadCalculator">
        <source>Load Calculator</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Calculadora de carga</translation>
    </message>
    <message id="ofOneRm">
        <source>of 1RM</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>del 1RM</translation>
    </message>
    <message id="loadToUse">
        <source>Load to Use:</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Carga a utilizar:</translation>
    </message>
    <message id="percentageGuide">
        <source>Percentage Guide:</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Guía de porcentajes:</translation>
    </message>
    <message id="strengthGuide">
        <source>Strength: 80-100% (1-5 reps)</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Fuerza: 80-100% (1-5 repeticiones)</translation>
    </message>
    <message id="hypertrophyGuide">
        <source>Hypertrophy: 60-80% (8-12 reps)</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Hipertrofia: 60-80% (8-12 repeticiones)</translation>
    </message>
    <message id="enduranceGuide">
        <source>Endurance: 40-60% (15+ reps)</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Resistencia: 40-60% (15+ repeticiones)</translation>
    </message>
    <message id="progressionPlan">
        <source>Progression Plan</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Plan de progresión</translation>
    </message>
    <message id="linearPlan">
        <source>Linear</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Lineal</translation>
    </message>
    <message id="undulatingPlan">
        <source>Undulating</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Ondulante</translation>
    </message>
    <message id="week">
        <source>Week</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Semana</translation>
    </message>
    <message id="powerliftingProgram">
        <source>Powerlifting Program</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Programa Powerlifting</translation>
    </message>
    <message id="periodization">
        <source>Periodization</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Periodización</translation>
    </message>
    <message id="planDuration">
        <source>Duration:</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Duración:</translation>
    </message>
    <message id="weeksLabel">
        <source>weeks</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>semanas</translation>
    </message>
    <message id="planLoad">
        <source>Load:</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Carga:</translation>
    </message>
    <message id="planReps">
        <source>Reps:</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Repeticiones:</translation>
    </message>
    <message id="pleaseEnterWeight">
        <source>Please enter a weight</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Por favor, introduce un peso</translation>
    </message>
    <message id="pleaseEnterValidNumber">
        <source>Please enter a valid number</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Por favor, introduce un número válido</translation>
    </message>
    <message id="pleaseEnterRepetitions">
        <source>Please enter repetitions</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Por favor, introduce repeticiones</translation>
    </message>
    <message id="pleaseEnterWholeNumber">
        <source>Please enter a whole number</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Por favor, introduce un número entero</translation>
    </message>
    <message id="brzyckiFormula">
        <source>1RM = Weight / (1.0278 - 0.0278 × Reps)</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>1RM = Peso / (1.0278 - 0.0278 × Repeticiones)</translation>
    </message>
    <message id="epleyFormula">
        <source>1RM = Weight × (1 + 0.0333 × Reps)</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>1RM = Peso × (1 + 0.0333 × Repeticiones)</translation>
    </message>
    <message id="lombardiFormula">
        <source>1RM = Weight × Reps^0.10</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>1RM = Peso × Repeticiones^0.10</translation>
    </message>
    <message id="oconnorFormula">
        <source>1RM = Weight × (1 + 0.025 × Reps)</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>1RM = Peso × (1 + 0.025 × Repeticiones)</translation>
    </message>
    <message id="pause">
        <source>Pause</source>
        <extracomment>Shown by the stopwatch.</extracomment>
        <translation>Pausa</translation>
    </message>
    <message id="resumeLabel">
        <source>Resume</source>
        <extracomment>Shown by the stopwatch.</extracomment>
        <translation>Reanudar</translation>
    </message>
    <message id="minutes">
        <source>Minutes</source>
        <extracomment>Shown by the rest timer.</extracomment>
        <translation>Minutos</translation>
    </message>
    <message id="seconds">
        <source>Seconds</source>
        <extracomment>Shown by the rest timer.</extracomment>
        <translation>Segundos</translation>
    </message>
    <message id="enableNotifications">
        <source>Enable Notifications</source>
        <extracomment>Shown by the rest timer.</extracomment>
        <translation>Activar notificaciones</translation>
    </message>
    <message id="audibleSignalEnableSound">
        <source>If you want an audible signal to notify you when the rest time is over, enable sound in your phone's settings.</source>
        <extracomment>Shown by the rest timer.</extracomment>
        <translation>Si desea que una señal sonora le avise cuando termine el tiempo de descanso, active el sonido en la configuración de su teléfono.</translation>
    </message>
    <message id="account">
        <source>Account</source>
        <extracomment>Shown by the account screen and its settings dialogs.</extracomment>
        <translation>Cuenta</translation>
    </message>
    <message id="language">
        <source>Language</source>
        <extracomment>Shown by the account screen and its settings dialogs.</extracomment>
        <translation>Idioma</translation>
    </message>
    <message id="changeWeightUnit">
        <source>Change weight unit</source>
        <extracomment>Shown by the account screen and its settings dialogs.</extracomment>
        <translation>Cambiar unidad de peso</translation>
    </message>
    <message id="themeSettings">
        <source>Theme Settings</source>
        <extracomment>Shown by the account screen and its settings dialogs.</extracomment>
        <translation>Configuración del tema</translation>
    </message>
    <message id="anonymousUser">
        <source>Anonymous User</source>
        <extracomment>Shown by the account screen and its settings dialogs.</extracomment>
        <translation>Usuario anónimo</translation>
    </message>
    <message id="noEmail">
        <source>No email</source>
        <extracomment>Shown by the account screen and its settings dialogs.</extracomment>
        <translation>Sin correo electrónico</translation>
    </message>
    <message id="logout">
        <source>Logout</source>
        <extracomment>Shown by the account screen and its settings dialogs.</extracomment>
        <translation>Cerrar sesión</translation>
    </message>
    <message id="deleteAccount">
        <source>Delete Account</source>
        <extracomment>Shown by the account screen and its settings dialogs.</extracomment>
        <translation>Eliminar cuenta</translation>
    </message>
    <message id="website">
        <source>Website</source>
        <extracomment>Shown by the account screen and its settings dialogs.</extracomment>
        <translation>Sitio Web</translation>
    </message>
    <message id="couldNotLaunchUrl">
        <source>Could not launch URL</source>
        <extracomment>Shown by the account screen and its settings dialogs.</extracomment>
        <translation>No se pudo abrir la URL</translation>
    </message>
    <message id="deleteAccountQuestion">
        <source>Are you sure you want to permanently delete your account? This action is irreversible and all your data will be lost.</source>
        <extracomment>Shown by the account screen and its settings dialogs.</extracomment>
        <translation>¿Estás seguro de que quieres eliminar permanentemente tu cuenta? Esta acción es irreversible y todos tus datos se perderán.</translation>
    </message>
    <message id="accountDeleted">
        <source>Your account has been successfully deleted</source>
        <extracomment>Shown by the account screen and its settings dialogs.</extracomment>
        <translation>Tu cuenta ha sido eliminada con éxito</translation>
    </message>
    <message id="recentLoginRequired">
        <source>You must have logged in recently to delete your account.</source>
        <extracomment>Shown by the account screen and its settings dialogs.</extracomment>
        <translation>Debes haber iniciado sesión recientemente para eliminar tu cuenta.</translation>
    </message>
    <message id="errorDeletingAccount">
        <source>Error deleting account</source>
        <extracomment>Shown by the account screen and its settings dialogs.</extracomment>
        <translation>Error al eliminar la cuenta</translation>
    </message>
    <message id="accountNotDeletedSignedOut">
        <source>Your account was not deleted: you were signed out. Sign in again to delete it.</source>
        <extracomment>Shown by the account screen when the user was signed out before the deletion could run.</extracomment>
        <translation>Tu cuenta no se ha eliminado: se ha cerrado tu sesión. Inicia sesión de nuevo para eliminarla.</translation>
    </message>
    <message id="systemLanguage">
        <source>System Language</source>
        <extracomment>Shown by the account screen and its settings dialogs.</extracomment>
        <translation>Idioma del sistema</translation>
    </message>
    <message id="weightUnit">
        <source>Weight Unit</source>
        <extracomment>Shown by the account screen and its settings dialogs.</extracomment>
        <translation>Unidad de peso</translation>
    </message>
    <message id="vorbelTheme">
        <source>VorBel theme</source>
        <extracomment>Shown by the account screen and its settings dialogs.</extracomment>
        <translation>Tema VorBel</translation>
    </message>
    <message id="themeModeLabel">
        <source>Theme Mode</source>
        <extracomment>Shown by the account screen and its settings dialogs.</extracomment>
        <translation>Modo del tema</translation>
    </message>
    <message id="light">
        <source>Light</source>
        <extracomment>Shown by the account screen and its settings dialogs.</extracomment>
        <translation>Claro</translation>
    </message>
    <message id="dark">
        <source>Dark</source>
        <extracomment>Shown by the account screen and its settings dialogs.</extracomment>
        <translation>Oscuro</translation>
    </message>
    <message id="system">
        <source>System</source>
        <extracomment>Shown by the account screen and its settings dialogs.</extracomment>
        <translation>Sistema</translation>
    </message>
    <message id="colorSchemeLabel">
        <source>Color Scheme</source>
        <extracomment>Shown by the account screen and its settings dialogs.</extracomment>
        <translation>Esquema de colores</translation>
    </message>
    <message id="brzyckiTooManyRepetitions">
        <source>Brzycki works up to 36 repetitions: choose another formula</source>
        <extracomment>Shown by the one-repetition-maximum calculator under the repetitions field.</extracomment>
        <translation>Brzycki funciona hasta 36 repeticiones: elija otra fórmula</translation>
    </message>
    <message id="databaseDamagedTitle">
        <source>Your data cannot be read</source>
        <extracomment>Title of the dialog shown when the database file is damaged.</extracomment>
        <translation>No se pueden leer tus datos</translation>
    </message>
    <message id="databaseDamaged">
        <source>The database %1 is damaged: Vorbel cannot read your account or your workouts from it. The file was kept as it is, unchanged. To start afresh, close Vorbel and move the file elsewhere.</source>
        <extracomment>Shown in that dialog and by the sign-in screen; %1 is the database file's path.</extracomment>
        <translation>La base de datos %1 está dañada: Vorbel no puede leer de ella tu cuenta ni tus entrenamientos. El archivo se ha conservado tal cual, sin cambios. Para empezar de nuevo, cierra Vorbel y mueve el archivo a otro lugar.</translation>
    </message>
    <message id="preferencesNotWritableTitle">
        <source>Your settings cannot be saved</source>
        <extracomment>Title of the dialog shown when the preferences file cannot be written.</extracomment>
        <translation>No se pueden guardar tus ajustes</translation>
    </message>
    <message id="preferencesNotWritable">
        <source>The preferences file %1 cannot be written. It was kept as it is: until it can be written again, the settings you change and your workout in progress are not saved, and no new workout can be started.</source>
        <extracomment>Shown in that dialog and by the home screen when New Workout fails; %1 is the preferences file's path.</extracomment>
        <translation>No se puede escribir el archivo de preferencias %1. Se ha conservado tal cual: hasta que se pueda volver a escribir, los ajustes que cambies y tu entrenamiento en curso no se guardan, y no se puede empezar un entrenamiento nuevo.</translation>
    </message>
    <message id="dataFolderLostTitle">
        <source>Your data folder was removed</source>
        <extracomment>Title of the dialog shown when the data folder was removed or replaced while the program runs.</extracomment>
        <translation>Se eliminó tu carpeta de datos</translation>
    </message>
    <message id="dataFolderLost">
        <source>The data folder %1 was removed or replaced while Vorbel was running.</source>
        <extracomment>Shown in the dialog that tells of a data folder removed or replaced while the program runs. %1 is the folder's path.</extracomment>
        <translation>La carpeta de datos %1 se eliminó o se sustituyó mientras Vorbel estaba abierto.</translation>
    </message>
    <message id="dataFolderWrittenBack">
        <source>Written back into it: %1.</source>
        <extracomment>Shown in the dialog that tells of a data folder removed or replaced while the program runs. %1 lists what was written back.</extracomment>
        <translation>Se ha vuelto a guardar en ella: %1.</translation>
    </message>
    <message id="dataFolderNotWrittenBack">
        <source>Could not be written back, and is lost when Vorbel closes: %1.</source>
        <extracomment>Shown in the dialog that tells of a data folder removed or replaced while the program runs. %1 lists what could not be written back.</extracomment>
        <translation>No se pudo volver a guardar y se perderá al cerrar Vorbel: %1.</translation>
    </message>
    <message id="dataFolderDatabase">
        <source>your account and your workouts</source>
        <extracomment>Shown in the dialog that tells of a data folder removed or replaced while the program runs. One of the things listed.</extracomment>
        <translation>tu cuenta y tus entrenamientos</translation>
    </message>
    <message id="dataFolderPreferences">
        <source>your settings and your workout in progress</source>
        <extracomment>Shown in the dialog that tells of a data folder removed or replaced while the program runs. One of the things listed.</extracomment>
        <translation>tus ajustes y tu entrenamiento en curso</translation>
    </message>
    <message id="serviceUnavailable">
        <source>The service cannot be reached. Check your connection and try again.</source>
        <extracomment>Shown by the sign-in screen and by every screen whose request to the store got no answer.</extracomment>
        <translation>No se puede acceder al servicio. Comprueba tu conexión e inténtalo de nuevo.</translation>
    </message>
    <message id="tooManyAttempts">
        <source>Too many attempts. Please wait a moment and try again.</source>
        <extracomment>Shown by the sign-in screen when the store refuses sign-ins for a while.</extracomment>
        <translation>Demasiados intentos. Espera un momento e inténtalo de nuevo.</translation>
    </message>
    <message id="tooManyAttemptsWait">
        <source>Too many attempts. Please wait %1 and try again.</source>
        <extracomment>Shown by the sign-in screen when the store refuses sign-ins for a while. Arguments: %1 the wait, "30 s" or "5 min".</extracomment>
        <translation>Demasiados intentos. Espera %1 e inténtalo de nuevo.</translation>
    </message>
    <message id="passwordTooLong">
        <source>The password is too long: it may have at most 4,096 characters.</source>
        <extracomment>Shown by the sign-in screen.</extracomment>
        <translation>La contraseña es demasiado larga: puede tener como máximo 4096 caracteres.</translation>
    </message>
    <message id="incorrectEmailOrPassword">
        <source>Incorrect email address or password</source>
        <extracomment>Shown by the sign-in screen when the store does not tell which of the two is wrong.</extracomment>
        <translation>Correo electrónico o contraseña incorrectos</translation>
    </message>
</context>
</TS>
