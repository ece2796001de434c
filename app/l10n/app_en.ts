<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name></name>
    <message id="cancel">
        <source>Cancel</source>
        <extracomment>Shown by the confirmation dialogs of the home, workout, editor and account screens.</extracomment>
        <translation>Cancel</translation>
    </message>
    <message id="continueLabel">
        <source>Continue</source>
        <extracomment>Shown by the new-workout, load-workout and save-and-close confirmations.</extracomment>
        <translation>Continue</translation>
    </message>
    <message id="deleteLabel">
        <source>Delete</source>
        <extracomment>Shown by the delete buttons, tooltips and confirmations of the workout, editor and account screens.</extracomment>
        <translation>Delete</translation>
    </message>
    <message id="close">
        <source>Close</source>
        <extracomment>Shown by the account screen's theme, language and unit dialogs.</extracomment>
        <translation>Close</translation>
    </message>
    <message id="yes">
        <source>Yes</source>
        <extracomment>Shown by the resume-exercise question of the workout screen, the weight statistics' disclaimer.</extracomment>
        <translation>Yes</translation>
    </message>
    <message id="no">
        <source>No</source>
        <extracomment>Shown by the same two dialogs.</extracomment>
        <translation>No</translation>
    </message>
    <message id="saveDraft">
        <source>Save draft</source>
        <extracomment>Shown by the app-bar action of the workout and add-exercise screens.</extracomment>
        <translation>Save draft</translation>
    </message>
    <message id="draftSaved">
        <source>Draft saved</source>
        <extracomment>Shown by the short message after that action.</extracomment>
        <translation>Draft saved</translation>
    </message>
    <message id="saveAndClose">
        <source>Save and Close</source>
        <extracomment>Shown by the floating button of the workout and add-exercise screens.</extracomment>
        <translation>Save and Close</translation>
    </message>
    <message id="mustBeLoggedIn">
        <source>You must be logged in</source>
        <extracomment>Shown by the exercise history look-ups, deletion in the editor.</extracomment>
        <translation>You must be logged in</translation>
    </message>
    <message id="unexpectedError">
        <source>An unexpected error occurred</source>
        <extracomment>Shown by the sign-in screen, account deletion.</extracomment>
        <translation>An unexpected error occurred</translation>
    </message>
    <message id="addExercise">
        <source>Add Exercise</source>
        <extracomment>Shown by the workout screen button, add-exercise title.</extracomment>
        <translation>Add Exercise</translation>
    </message>
    <message id="editExercise">
        <source>Edit Exercise</source>
        <extracomment>Shown by the workout screen tooltip, add-exercise title when editing.</extracomment>
        <translation>Edit Exercise</translation>
    </message>
    <message id="addCardio">
        <source>Add Cardio</source>
        <extracomment>Shown by the workout screen button.</extracomment>
        <translation>Add Cardio</translation>
    </message>
    <message id="editCardioExercise">
        <source>Edit Cardio Exercise</source>
        <extracomment>Shown by the workout screen tooltip, add-cardio title when editing.</extracomment>
        <translation>Edit Cardio Exercise</translation>
    </message>
    <message id="startTime">
        <source>Start Time:</source>
        <extracomment>Shown by the phase time fields of the workout screen.</extracomment>
        <translation>Start Time:</translation>
    </message>
    <message id="endTime">
        <source>End Time:</source>
        <extracomment>Shown by the phase time fields of the workout screen.</extracomment>
        <translation>End Time:</translation>
    </message>
    <message id="errorDisplayingData">
        <source>Error displaying data</source>
        <extracomment>Shown by the history boxes of the add-exercise and add-cardio screens.</extracomment>
        <translation>Error displaying data</translation>
    </message>
    <message id="login">
        <source>Login</source>
        <extracomment>Shown by the sign-in screen.</extracomment>
        <translation>Login</translation>
    </message>
    <message id="signUp">
        <source>Sign Up</source>
        <extracomment>Shown by the sign-in screen.</extracomment>
        <translation>Sign Up</translation>
    </message>
    <message id="link_account_instruction">
        <source>An account already exists for %1. Please sign in with your password first to link your Google account.</source>
        <extracomment>Shown by the sign-in screen. Arguments: %1 email.</extracomment>
        <translation>An account already exists for %1. Please sign in with your password first to link your Google account.</translation>
    </message>
    <message id="loginToAccessAccount">
        <source>Login to access your account</source>
        <extracomment>Shown by the sign-in screen.</extracomment>
        <translation>Login to access your account</translation>
    </message>
    <message id="createAccountToStart">
        <source>Create an account to get started</source>
        <extracomment>Shown by the sign-in screen.</extracomment>
        <translation>Create an account to get started</translation>
    </message>
    <message id="continueWithGoogle">
        <source>Continue with Google</source>
        <extracomment>Shown by the sign-in screen.</extracomment>
        <translation>Continue with Google</translation>
    </message>
    <message id="otherLoginOptions">
        <source>Other login options</source>
        <extracomment>Shown by the sign-in screen.</extracomment>
        <translation>Other login options</translation>
    </message>
    <message id="email">
        <source>Email</source>
        <extracomment>Shown by the sign-in screen; the account screen and its settings dialogs.</extracomment>
        <translation>Email</translation>
    </message>
    <message id="password">
        <source>Password</source>
        <extracomment>Shown by the sign-in screen.</extracomment>
        <translation>Password</translation>
    </message>
    <message id="noAccountSignUp">
        <source>Don't have an account? Sign Up</source>
        <extracomment>Shown by the sign-in screen.</extracomment>
        <translation>Don't have an account? Sign Up</translation>
    </message>
    <message id="haveAccountLogin">
        <source>Already have an account? Login</source>
        <extracomment>Shown by the sign-in screen.</extracomment>
        <translation>Already have an account? Login</translation>
    </message>
    <message id="forgotPassword">
        <source>Forgot Password?</source>
        <extracomment>Shown by the sign-in screen.</extracomment>
        <translation>Forgot Password?</translation>
    </message>
    <message id="enterEmailAddress">
        <source>Please enter an email address</source>
        <extracomment>Shown by the sign-in screen.</extracomment>
        <translation>Please enter an email address</translation>
    </message>
    <message id="enterPassword">
        <source>Please enter a password</source>
        <extracomment>Shown by the sign-in screen.</extracomment>
        <translation>Please enter a password</translation>
    </message>
    <message id="invalidEmail">
        <source>Invalid email address</source>
        <extracomment>Shown by the sign-in screen.</extracomment>
        <translation>Invalid email address</translation>
    </message>
    <message id="passwordTooShort">
        <source>Password must be at least 6 characters long</source>
        <extracomment>Shown by the sign-in screen.</extracomment>
        <translation>Password must be at least 6 characters long</translation>
    </message>
    <message id="passwordResetSent">
        <source>Password reset link sent by email</source>
        <extracomment>Shown by the sign-in screen.</extracomment>
        <translation>Password reset link sent by email</translation>
    </message>
    <message id="errorTryAgain">
        <source>An error occurred. Please try again.</source>
        <extracomment>Shown by the sign-in screen.</extracomment>
        <translation>An error occurred. Please try again.</translation>
    </message>
    <message id="accountDisabled">
        <source>This account has been disabled</source>
        <extracomment>Shown by the sign-in screen.</extracomment>
        <translation>This account has been disabled</translation>
    </message>
    <message id="signedOutAccountDisabled">
        <source>You have been signed out: the account has been disabled. Please sign in again.</source>
        <extracomment>Shown by the sign-in screen after the cloud service ended the session.</extracomment>
        <translation>You have been signed out: the account has been disabled. Please sign in again.</translation>
    </message>
    <message id="signedOutAccountDeleted">
        <source>You have been signed out: the account no longer exists. Please sign in again.</source>
        <extracomment>Shown by the sign-in screen after the cloud service ended the session.</extracomment>
        <translation>You have been signed out: the account no longer exists. Please sign in again.</translation>
    </message>
    <message id="signedOutSignInRevoked">
        <source>You have been signed out: the sign-in has expired or was revoked. Please sign in again.</source>
        <extracomment>Shown by the sign-in screen after the cloud service ended the session.</extracomment>
        <translation>You have been signed out: the sign-in has expired or was revoked. Please sign in again.</translation>
    </message>
    <message id="signedOut">
        <source>You have been signed out. Please sign in again.</source>
        <extracomment>Shown by the sign-in screen after the cloud service ended the session.</extracomment>
        <translation>You have been signed out. Please sign in again.</translation>
    </message>
    <message id="noAccountForEmail">
        <source>No account found with this email address</source>
        <extracomment>Shown by the sign-in screen.</extracomment>
        <translation>No account found with this email address</translation>
    </message>
    <message id="incorrectPassword">
        <source>Incorrect password</source>
        <extracomment>Shown by the sign-in screen.</extracomment>
        <translation>Incorrect password</translation>
    </message>
    <message id="emailInUse">
        <source>This email address is already in use</source>
        <extracomment>Shown by the sign-in screen.</extracomment>
        <translation>This email address is already in use</translation>
    </message>
    <message id="operationNotAllowed">
        <source>This operation is not allowed</source>
        <extracomment>Shown by the sign-in screen.</extracomment>
        <translation>This operation is not allowed</translation>
    </message>
    <message id="cannot_launch_url">
        <source>Could not launch URL: %1</source>
        <extracomment>Shown by the Google sign-in of the sign-in screen. Arguments: %1 url.</extracomment>
        <translation>Could not launch URL: %1</translation>
    </message>
    <message id="authTimedOut">
        <source>Authentication timed out. Please try again.</source>
        <extracomment>Shown by the Google sign-in of the sign-in screen.</extracomment>
        <translation>Authentication timed out. Please try again.</translation>
    </message>
    <message id="authSuccessfulCloseWindow">
        <source>Authentication successful! You can close this window.</source>
        <extracomment>Shown by the Google sign-in of the sign-in screen.</extracomment>
        <translation>Authentication successful! You can close this window.</translation>
    </message>
    <message id="authCodeMissing">
        <source>Authentication code missing in redirect.</source>
        <extracomment>Shown by the Google sign-in of the sign-in screen.</extracomment>
        <translation>Authentication code missing in redirect.</translation>
    </message>
    <message id="tokenExchangeFailed">
        <source>Failed to exchange authorization code for tokens</source>
        <extracomment>Shown by the Google sign-in of the sign-in screen.</extracomment>
        <translation>Failed to exchange authorization code for tokens</translation>
    </message>
    <message id="idTokenMissing">
        <source>ID token missing in Google response.</source>
        <extracomment>Shown by the Google sign-in of the sign-in screen.</extracomment>
        <translation>ID token missing in Google response.</translation>
    </message>
    <message id="errorDuringGoogleSignIn">
        <source>Error during Google Sign-In</source>
        <extracomment>Shown by the Google sign-in of the sign-in screen.</extracomment>
        <translation>Error during Google Sign-In</translation>
    </message>
    <message id="googleSignInFailed">
        <source>Google Sign-In failed</source>
        <extracomment>Shown by the Google sign-in of the sign-in screen.</extracomment>
        <translation>Google Sign-In failed</translation>
    </message>
    <message id="googleAccountLinked">
        <source>Google account linked successfully!</source>
        <extracomment>Shown by the Google sign-in of the sign-in screen.</extracomment>
        <translation>Google account linked successfully!</translation>
    </message>
    <message id="link_account_error">
        <source>Failed to link Google account: %1</source>
        <extracomment>Shown by the Google sign-in of the sign-in screen. Arguments: %1 code.</extracomment>
        <translation>Failed to link Google account: %1</translation>
    </message>
    <message id="home">
        <source>Home</source>
        <extracomment>Shown by the home screen.</extracomment>
        <translation>Home</translation>
    </message>
    <message id="welcomeTo">
        <source>Welcome to</source>
        <extracomment>Shown by the home screen.</extracomment>
        <translation>Welcome to</translation>
    </message>
    <message id="logYourWorkouts">
        <source>Log Your Workouts, </source>
        <extracomment>Shown by the home screen.</extracomment>
        <translation>Log Your Workouts, </translation>
    </message>
    <message id="trackYourProgress">
        <source>Track Your Progress</source>
        <extracomment>Shown by the home screen.</extracomment>
        <translation>Track Your Progress</translation>
    </message>
    <message id="stayMotivated">
        <source>, Stay Motivated</source>
        <extracomment>Shown by the home screen.</extracomment>
        <translation>, Stay Motivated</translation>
    </message>
    <message id="personalWorkoutTracker">
        <source>VorBel is your personal workout tracker designed to help you stay consistent and focused on your fitness journey.</source>
        <extracomment>Shown by the home screen.</extracomment>
        <translation>VorBel is your personal workout tracker designed to help you stay consistent and focused on your fitness journey.</translation>
    </message>
    <message id="newWorkoutHome">
        <source>New Workout</source>
        <extracomment>Shown by the home screen.</extracomment>
        <translation>New Workout</translation>
    </message>
    <message id="lastWorkouts">
        <source>Last Workouts</source>
        <extracomment>Shown by the home screen.</extracomment>
        <translation>Last Workouts</translation>
    </message>
    <message id="noWorkoutsFound">
        <source>No workouts found</source>
        <extracomment>Shown by the home screen; the saved-workouts editor.</extracomment>
        <translation>No workouts found</translation>
    </message>
    <message id="editWorkoutHome">
        <source>Edit Workout</source>
        <extracomment>Shown by the home screen.</extracomment>
        <translation>Edit Workout</translation>
    </message>
    <message id="noTypeSpecified">
        <source>No type specified</source>
        <extracomment>Shown by the home screen.</extracomment>
        <translation>No type specified</translation>
    </message>
    <message id="workoutInProgress">
        <source>Workout in Progress</source>
        <extracomment>Shown by the home screen; the saved-workouts editor.</extracomment>
        <translation>Workout in Progress</translation>
    </message>
    <message id="unsavedWorkoutStartNew">
        <source>An unsaved workout exists. Do you really want to start a new one?</source>
        <extracomment>Shown by the home screen.</extracomment>
        <translation>An unsaved workout exists. Do you really want to start a new one?</translation>
    </message>
    <message id="newWorkoutTitle">
        <source>New Workout</source>
        <extracomment>Shown by the workout screen.</extracomment>
        <translation>New Workout</translation>
    </message>
    <message id="editWorkoutTitle">
        <source>Edit Workout</source>
        <extracomment>Shown by the workout screen.</extracomment>
        <translation>Edit Workout</translation>
    </message>
    <message id="saveChanges">
        <source>Save changes</source>
        <extracomment>Shown by the workout screen.</extracomment>
        <translation>Save changes</translation>
    </message>
    <message id="resumeAddingExercise">
        <source>Resume Adding Exercise?</source>
        <extracomment>Shown by the workout screen.</extracomment>
        <translation>Resume Adding Exercise?</translation>
    </message>
    <message id="exerciseBeingAdded">
        <source>An exercise is currently being added. Would you like to resume entering it?</source>
        <extracomment>Shown by the workout screen.</extracomment>
        <translation>An exercise is currently being added. Would you like to resume entering it?</translation>
    </message>
    <message id="confirmation">
        <source>Confirmation</source>
        <extracomment>Shown by the workout screen.</extracomment>
        <translation>Confirmation</translation>
    </message>
    <message id="saveAndCloseWarning">
        <source>Warning: by saving and closing the current workout, you will no longer be able to use the automatic timing functions. You can still manually edit the start and end times. Do you want to continue?</source>
        <extracomment>Shown by the workout screen.</extracomment>
        <translation>Warning: by saving and closing the current workout, you will no longer be able to use the automatic timing functions. You can still manually edit the start and end times. Do you want to continue?</translation>
    </message>
    <message id="loginToSave">
        <source>Login to save</source>
        <extracomment>Shown by the workout screen.</extracomment>
        <translation>Login to save</translation>
    </message>
    <message id="phasesAutoCompleted">
        <source>Warning: Some phases had no end time and were automatically completed.</source>
        <extracomment>Shown by the workout screen.</extracomment>
        <translation>Warning: Some phases had no end time and were automatically completed.</translation>
    </message>
    <message id="workoutSavedSuccessfully">
        <source>Workout saved successfully</source>
        <extracomment>Shown by the workout screen.</extracomment>
        <translation>Workout saved successfully</translation>
    </message>
    <message id="saveError">
        <source>Error: %1</source>
        <extracomment>Shown by the workout screen. Arguments: %1 detail.</extracomment>
        <translation>Error: %1</translation>
    </message>
    <message id="workoutDate">
        <source>Workout of %1</source>
        <extracomment>Shown by the workout screen. Arguments: %1 date.</extracomment>
        <translation>Workout of %1</translation>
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
        <translation>To create your workout:

1. Select a predefined workout type or customize it
2. Activate timers for each phase
3. Add your exercises and cardio
4. Save your workout when finished.</translation>
    </message>
    <message id="understood">
        <source>Understood</source>
        <extracomment>Shown by the workout screen.</extracomment>
        <translation>Understood</translation>
    </message>
    <message id="totalDurationValue">
        <source>Total duration: %1</source>
        <extracomment>Shown by the workout screen. Arguments: %1 duration.</extracomment>
        <translation>Total duration: %1</translation>
    </message>
    <message id="workoutType">
        <source>Workout Type</source>
        <extracomment>Shown by the workout screen.</extracomment>
        <translation>Workout Type</translation>
    </message>
    <message id="detailedTargetedMuscles">
        <source>Detailed list of targeted muscles</source>
        <extracomment>Shown by the workout screen.</extracomment>
        <translation>Detailed list of targeted muscles</translation>
    </message>
    <message id="durationValue">
        <source>Duration: %1</source>
        <extracomment>Shown by the workout screen. Arguments: %1 duration.</extracomment>
        <translation>Duration: %1</translation>
    </message>
    <message id="startAt">
        <source>Start: %1</source>
        <extracomment>Shown by the workout screen. Arguments: %1 time.</extracomment>
        <translation>Start: %1</translation>
    </message>
    <message id="endAt">
        <source>End: %1</source>
        <extracomment>Shown by the workout screen. Arguments: %1 time.</extracomment>
        <translation>End: %1</translation>
    </message>
    <message id="elapsedTime">
        <source>Elapsed time: %1</source>
        <extracomment>Shown by the workout screen. Arguments: %1 duration.</extracomment>
        <translation>Elapsed time: %1</translation>
    </message>
    <message id="start">
        <source>Start</source>
        <extracomment>Shown by the workout screen; the stopwatch; the rest timer.</extracomment>
        <translation>Start</translation>
    </message>
    <message id="finish">
        <source>Finish</source>
        <extracomment>Shown by the workout screen.</extracomment>
        <translation>Finish</translation>
    </message>
    <message id="reset">
        <source>Reset</source>
        <extracomment>Shown by the workout screen; the tools page and its one-repetition-maximum calculator; the stopwatch; the rest timer.</extracomment>
        <translation>Reset</translation>
    </message>
    <message id="confirmReset">
        <source>Confirm Reset</source>
        <extracomment>Shown by the workout screen.</extracomment>
        <translation>Confirm Reset</translation>
    </message>
    <message id="resetPhaseQuestion">
        <source>Do you really want to reset this phase? This action is irreversible.</source>
        <extracomment>Shown by the workout screen.</extracomment>
        <translation>Do you really want to reset this phase? This action is irreversible.</translation>
    </message>
    <message id="exercisesHeading">
        <source>Exercises</source>
        <extracomment>Shown by the workout screen; the statistics screen.</extracomment>
        <translation>Exercises</translation>
    </message>
    <message id="setCount">
        <source>%1 set(s)</source>
        <extracomment>Shown by the workout screen. Arguments: %1 count.</extracomment>
        <translation>%1 set(s)</translation>
    </message>
    <message id="tonnageValueUnit">
        <source>Tonnage: %1 %2</source>
        <extracomment>Shown by the workout screen. Arguments: %1 value, %2 unit.</extracomment>
        <translation>Tonnage: %1 %2</translation>
    </message>
    <message id="totalTonnageValueUnit">
        <source>Total Tonnage: %1 %2</source>
        <extracomment>Shown by the workout screen. Arguments: %1 value, %2 unit.</extracomment>
        <translation>Total Tonnage: %1 %2</translation>
    </message>
    <message id="viewTonnageStatistics">
        <source>View tonnage statistics</source>
        <extracomment>Shown by the workout screen.</extracomment>
        <translation>View tonnage statistics</translation>
    </message>
    <message id="confirmDeletion">
        <source>Confirm Deletion</source>
        <extracomment>Shown by the workout screen; the saved-workouts editor.</extracomment>
        <translation>Confirm Deletion</translation>
    </message>
    <message id="deleteExerciseQuestion">
        <source>Do you really want to delete this exercise?</source>
        <extracomment>Shown by the workout screen.</extracomment>
        <translation>Do you really want to delete this exercise?</translation>
    </message>
    <message id="cardioExercisesHeading">
        <source>Cardio Exercises</source>
        <extracomment>Shown by the workout screen.</extracomment>
        <translation>Cardio Exercises</translation>
    </message>
    <message id="deleteCardioQuestion">
        <source>Do you really want to delete this cardio exercise?</source>
        <extracomment>Shown by the workout screen.</extracomment>
        <translation>Do you really want to delete this cardio exercise?</translation>
    </message>
    <message id="weightWithUnit">
        <source>Weight (%1)</source>
        <extracomment>Shown by the workout screen; the weight statistics screen. Arguments: %1 unit.</extracomment>
        <translation>Weight (%1)</translation>
    </message>
    <message id="bodyFatPercentage">
        <source>Body Fat Percentage (%)</source>
        <extracomment>Shown by the workout screen.</extracomment>
        <translation>Body Fat Percentage (%)</translation>
    </message>
    <message id="notesLabel">
        <source>Notes</source>
        <extracomment>Shown by the workout screen.</extracomment>
        <translation>Notes</translation>
    </message>
    <message id="searchExercise">
        <source>Search exercise</source>
        <extracomment>Shown by the add-exercise screen.</extracomment>
        <translation>Search exercise</translation>
    </message>
    <message id="exerciseNotEditable">
        <source>Exercise (not editable)</source>
        <extracomment>Shown by the add-exercise screen.</extracomment>
        <translation>Exercise (not editable)</translation>
    </message>
    <message id="selectOrEnterExercise">
        <source>Please select or enter an exercise</source>
        <extracomment>Shown by the add-exercise screen.</extracomment>
        <translation>Please select or enter an exercise</translation>
    </message>
    <message id="showMoreExercises">
        <source>Show more exercises</source>
        <extracomment>Shown by the add-exercise screen.</extracomment>
        <translation>Show more exercises</translation>
    </message>
    <message id="searchFilters">
        <source>Search Filters</source>
        <extracomment>Shown by the add-exercise screen.</extracomment>
        <translation>Search Filters</translation>
    </message>
    <message id="allMuscleGroups">
        <source>All Muscle Groups</source>
        <extracomment>Shown by the add-exercise screen.</extracomment>
        <translation>All Muscle Groups</translation>
    </message>
    <message id="muscleGroupsLabel">
        <source>Muscle Groups:</source>
        <extracomment>Shown by the add-exercise screen.</extracomment>
        <translation>Muscle Groups:</translation>
    </message>
    <message id="sets_for_exercise">
        <source>Sets for %1</source>
        <extracomment>Shown by the add-exercise screen. Arguments: %1 exercise.</extracomment>
        <translation>Sets for %1</translation>
    </message>
    <message id="addSet">
        <source>Add Set</source>
        <extracomment>Shown by the add-exercise screen.</extracomment>
        <translation>Add Set</translation>
    </message>
    <message id="duplicate">
        <source>Duplicate</source>
        <extracomment>Shown by the add-exercise screen.</extracomment>
        <translation>Duplicate</translation>
    </message>
    <message id="repetitionsLabel">
        <source>Repetitions</source>
        <extracomment>Shown by the add-exercise screen; the exercise history of the add-exercise and add-cardio screens.</extracomment>
        <translation>Repetitions</translation>
    </message>
    <message id="loadLabel">
        <source>Load</source>
        <extracomment>Shown by the add-exercise screen.</extracomment>
        <translation>Load</translation>
    </message>
    <message id="additionalWeightLabel">
        <source>Additional Weight</source>
        <extracomment>Shown by the add-exercise screen.</extracomment>
        <translation>Additional Weight</translation>
    </message>
    <message id="unilateral">
        <source>Unilateral</source>
        <extracomment>Shown by the add-exercise screen.</extracomment>
        <translation>Unilateral</translation>
    </message>
    <message id="bodyWeight">
        <source>Body Weight</source>
        <extracomment>Shown by the add-exercise screen; the exercise history of the add-exercise and add-cardio screens.</extracomment>
        <translation>Body Weight</translation>
    </message>
    <message id="rpeLabel">
        <source>RPE:</source>
        <extracomment>Shown by the add-exercise screen; the exercise history of the add-exercise and add-cardio screens.</extracomment>
        <translation>RPE:</translation>
    </message>
    <message id="viewHistory">
        <source>View History</source>
        <extracomment>Shown by the exercise history of the add-exercise and add-cardio screens; the add-cardio screen.</extracomment>
        <translation>View History</translation>
    </message>
    <message id="hide">
        <source>Hide</source>
        <extracomment>Shown by the exercise history of the add-exercise and add-cardio screens; the add-cardio screen.</extracomment>
        <translation>Hide</translation>
    </message>
    <message id="no_data_found">
        <source>No data found for %1</source>
        <extracomment>Shown by the exercise history of the add-exercise and add-cardio screens. Arguments: %1 exercise.</extracomment>
        <translation>No data found for %1</translation>
    </message>
    <message id="error">
        <source>Error: %1</source>
        <extracomment>Shown by the exercise history of the add-exercise and add-cardio screens; the saved-workouts editor. Arguments: %1 detail.</extracomment>
        <translation>Error: %1</translation>
    </message>
    <message id="last_exercise_date">
        <source>Last %1 on %2</source>
        <extracomment>Shown by the exercise history of the add-exercise and add-cardio screens. Arguments: %1 date, %2 exercise.</extracomment>
        <translation>Last %1 on %2</translation>
    </message>
    <message id="last_cardio_date">
        <source>Last %1 on %2</source>
        <extracomment>Shown by the exercise history of the add-exercise and add-cardio screens. Arguments: %1 date, %2 exercise.</extracomment>
        <translation>Last %1 on %2</translation>
    </message>
    <message id="set_number">
        <source>Set %1</source>
        <extracomment>Shown by the exercise history of the add-exercise and add-cardio screens. Arguments: %1 number.</extracomment>
        <translation>Set %1</translation>
    </message>
    <message id="noSetsRecorded">
        <source>No sets recorded</source>
        <extracomment>Shown by the exercise history of the add-exercise and add-cardio screens.</extracomment>
        <translation>No sets recorded</translation>
    </message>
    <message id="duration_label">
        <source>Duration: %1 minutes</source>
        <extracomment>Shown by the exercise history of the add-exercise and add-cardio screens. Arguments: %1 duration.</extracomment>
        <translation>Duration: %1 minutes</translation>
    </message>
    <message id="notes_label">
        <source>Notes: %1</source>
        <extracomment>Shown by the exercise history of the add-exercise and add-cardio screens. Arguments: %1 notes.</extracomment>
        <translation>Notes: %1</translation>
    </message>
    <message id="addCardioExerciseTitle">
        <source>Add Cardio Exercise</source>
        <extracomment>Shown by the add-cardio screen.</extracomment>
        <translation>Add Cardio Exercise</translation>
    </message>
    <message id="searchCardioExercise">
        <source>Search cardio exercise</source>
        <extracomment>Shown by the add-cardio screen.</extracomment>
        <translation>Search cardio exercise</translation>
    </message>
    <message id="durationMinutes">
        <source>Duration (minutes)</source>
        <extracomment>Shown by the add-cardio screen.</extracomment>
        <translation>Duration (minutes)</translation>
    </message>
    <message id="minutesCount">
        <source>%1 minutes</source>
        <extracomment>Shown by the add-cardio screen. Arguments: %1 count.</extracomment>
        <translation>%1 minutes</translation>
    </message>
    <message id="notesOptional">
        <source>Notes (optional)</source>
        <extracomment>Shown by the add-cardio screen.</extracomment>
        <translation>Notes (optional)</translation>
    </message>
    <message id="save">
        <source>Save</source>
        <extracomment>Shown by the add-cardio screen.</extracomment>
        <translation>Save</translation>
    </message>
    <message id="pleaseSelectExercise">
        <source>Please select an exercise</source>
        <extracomment>Shown by the add-cardio screen.</extracomment>
        <translation>Please select an exercise</translation>
    </message>
    <message id="editWorkoutSaved">
        <source>Edit Workout</source>
        <extracomment>Shown by the saved-workouts editor.</extracomment>
        <translation>Edit Workout</translation>
    </message>
    <message id="workoutsForDate">
        <source>Workouts for %1</source>
        <extracomment>Shown by the saved-workouts editor. Arguments: %1 date.</extracomment>
        <translation>Workouts for %1</translation>
    </message>
    <message id="loadMoreLabel">
        <source>Load more...</source>
        <extracomment>Shown by the saved-workouts editor.</extracomment>
        <translation>Load more...</translation>
    </message>
    <message id="unsavedWorkoutLoadAnother">
        <source>An unsaved workout exists. Do you really want to load another workout?</source>
        <extracomment>Shown by the saved-workouts editor.</extracomment>
        <translation>An unsaved workout exists. Do you really want to load another workout?</translation>
    </message>
    <message id="workoutLoadedSuccessfully">
        <source>Workout loaded successfully</source>
        <extracomment>Shown by the saved-workouts editor.</extracomment>
        <translation>Workout loaded successfully</translation>
    </message>
    <message id="errorLoadingWorkout">
        <source>Error loading workout</source>
        <extracomment>Shown by the saved-workouts editor.</extracomment>
        <translation>Error loading workout</translation>
    </message>
    <message id="deleteSeanceConfirmation">
        <source>Do you really want to delete the workout from %1?</source>
        <extracomment>Shown by the saved-workouts editor. Arguments: %1 date.</extracomment>
        <translation>Do you really want to delete the workout from %1?</translation>
    </message>
    <message id="workoutDeletedSuccessfully">
        <source>Workout deleted successfully.</source>
        <extracomment>Shown by the saved-workouts editor.</extracomment>
        <translation>Workout deleted successfully.</translation>
    </message>
    <message id="statistics">
        <source>Statistics</source>
        <extracomment>Shown by the statistics screen.</extracomment>
        <translation>Statistics</translation>
    </message>
    <message id="last7Days">
        <source>Last 7 days</source>
        <extracomment>Shown by the statistics screen; the weight statistics screen.</extracomment>
        <translation>Last 7 days</translation>
    </message>
    <message id="last30Days">
        <source>Last 30 days</source>
        <extracomment>Shown by the statistics screen; the weight statistics screen.</extracomment>
        <translation>Last 30 days</translation>
    </message>
    <message id="last12Months">
        <source>Last 12 months</source>
        <extracomment>Shown by the statistics screen; the weight statistics screen.</extracomment>
        <translation>Last 12 months</translation>
    </message>
    <message id="weightEvolution">
        <source>Weight Evolution</source>
        <extracomment>Shown by the statistics screen; the weight statistics screen.</extracomment>
        <translation>Weight Evolution</translation>
    </message>
    <message id="bodyFatEvolution">
        <source>Body Fat Evolution (%)</source>
        <extracomment>Shown by the statistics screen; the weight statistics screen.</extracomment>
        <translation>Body Fat Evolution (%)</translation>
    </message>
    <message id="summary">
        <source>Summary</source>
        <extracomment>Shown by the statistics screen.</extracomment>
        <translation>Summary</translation>
    </message>
    <message id="workoutsStat">
        <source>Workouts</source>
        <extracomment>Shown by the statistics screen.</extracomment>
        <translation>Workouts</translation>
    </message>
    <message id="muscleGroupsStat">
        <source>Muscle Groups</source>
        <extracomment>Shown by the statistics screen.</extracomment>
        <translation>Muscle Groups</translation>
    </message>
    <message id="perDayUnit">
        <source>day</source>
        <extracomment>Shown by the statistics screen.</extracomment>
        <translation>day</translation>
    </message>
    <message id="perWorkoutUnit">
        <source>Workout</source>
        <extracomment>Shown by the statistics screen.</extracomment>
        <translation>Workout</translation>
    </message>
    <message id="averageDuration">
        <source>Average Duration</source>
        <extracomment>Shown by the statistics screen.</extracomment>
        <translation>Average Duration</translation>
    </message>
    <message id="totalDurationStats">
        <source>Total duration: </source>
        <extracomment>Shown by the statistics screen.</extracomment>
        <translation>Total duration: </translation>
    </message>
    <message id="totalTonnageLabel">
        <source>Total Tonnage</source>
        <extracomment>Shown by the statistics screen; the tonnage page.</extracomment>
        <translation>Total Tonnage</translation>
    </message>
    <message id="noWeightBodyFatData">
        <source>No weight/body fat data available</source>
        <extracomment>Shown by the weight statistics screen.</extracomment>
        <translation>No weight/body fat data available</translation>
    </message>
    <message id="medicalDisclaimer">
        <source>Medical Disclaimer</source>
        <extracomment>Shown by the weight statistics screen.</extracomment>
        <translation>Medical Disclaimer</translation>
    </message>
    <message id="medicalDisclaimerText">
        <source>This application is not a medical device. The data displayed is provided for informational purposes only and does not constitute medical advice. For any questions regarding your health, please consult a qualified healthcare professional. Are you sure you want to display the weight and body fat percentage charts?</source>
        <extracomment>Shown by the weight statistics screen.</extracomment>
        <translation>This application is not a medical device. The data displayed is provided for informational purposes only and does not constitute medical advice. For any questions regarding your health, please consult a qualified healthcare professional. Are you sure you want to display the weight and body fat percentage charts?</translation>
    </message>
    <message id="tonnageStatistics">
        <source>Tonnage Statistics</source>
        <extracomment>Shown by the tonnage page.</extracomment>
        <translation>Tonnage Statistics</translation>
    </message>
    <message id="setsCount">
        <source>%1 sets</source>
        <extracomment>Shown by the tonnage page. Arguments: %1 count.</extracomment>
        <translation>%1 sets</translation>
    </message>
    <message id="restTimer">
        <source>Rest Timer</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Rest Timer</translation>
    </message>
    <message id="stopwatch">
        <source>Stopwatch</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Stopwatch</translation>
    </message>
    <message id="oneRmCalculator">
        <source>1RM Calculator</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>1RM Calculator</translation>
    </message>
    <message id="weightLifted">
        <source>Weight Lifted</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Weight Lifted</translation>
    </message>
    <message id="weightExample">
        <source>e.g., 67.50</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>e.g., 67.50</translation>
    </message>
    <message id="numberOfRepetitions">
        <source>Number of Repetitions</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Number of Repetitions</translation>
    </message>
    <message id="calculationFormula">
        <source>Calculation Formula</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Calculation Formula</translation>
    </message>
    <message id="calculate">
        <source>Calculate</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Calculate</translation>
    </message>
    <message id="yourOneRm">
        <source>YOUR 1RM</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>YOUR 1RM</translation>
    </message>
    <message id="formulaUsed">
        <source>Formula Used</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Formula Used</translation>
    </message>
    <message id="loadCalculator">
        <source>Load Calculator</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Load Calculator</translation>
    </message>
    <message id="ofOneRm">
        <source>of 1RM</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>of 1RM</translation>
    </message>
    <message id="loadToUse">
        <source>Load to Use:</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Load to Use:</translation>
    </message>
    <message id="percentageGuide">
        <source>Percentage Guide:</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Percentage Guide:</translation>
    </message>
    <message id="strengthGuide">
        <source>Strength: 80-100% (1-5 reps)</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Strength: 80-100% (1-5 reps)</translation>
    </message>
    <message id="hypertrophyGuide">
        <source>Hypertrophy: 60-80% (8-12 reps)</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Hypertrophy: 60-80% (8-12 reps)</translation>
    </message>
    <message id="enduranceGuide">
        <source>Endurance: 40-60% (15+ reps)</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Endurance: 40-60% (15+ reps)</translation>
    </message>
    <message id="progressionPlan">
        <source>Progression Plan</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Progression Plan</translation>
    </message>
    <message id="linearPlan">
        <source>Linear</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Linear</translation>
    </message>
    <message id="undulatingPlan">
        <source>Undulating</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Undulating</translation>
    </message>
    <message id="week">
        <source>Week</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Week</translation>
    </message>
    <message id="powerliftingProgram">
        <source>Powerlifting Program</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Powerlifting Program</translation>
    </message>
    <message id="periodization">
        <source>Periodization</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Periodization</translation>
    </message>
    <message id="planDuration">
        <source>Duration:</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Duration:</translation>
    </message>
    <message id="weeksLabel">
        <source>weeks</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>weeks</translation>
    </message>
    <message id="planLoad">
        <source>Load:</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Load:</translation>
    </message>
    <message id="planReps">
        <source>Reps:</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Reps:</translation>
    </message>
    <message id="pleaseEnterWeight">
        <source>Please enter a weight</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Please enter a weight</translation>
    </message>
    <message id="pleaseEnterValidNumber">
        <source>Please enter a valid number</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Please enter a valid number</translation>
    </message>
    <message id="pleaseEnterRepetitions">
        <source>Please enter repetitions</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Please enter repetitions</translation>
    </message>
    <message id="pleaseEnterWholeNumber">
        <source>Please enter a whole number</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>Please enter a whole number</translation>
    </message>
    <message id="brzyckiFormula">
        <source>1RM = Weight / (1.0278 - 0.0278 × Reps)</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>1RM = Weight / (1.0278 - 0.0278 × Reps)</translation>
    </message>
    <message id="epleyFormula">
        <source>1RM = Weight × (1 + 0.0333 × Reps)</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>1RM = Weight × (1 + 0.0333 × Reps)</translation>
    </message>
    <message id="lombardiFormula">
        <source>1RM = Weight × Reps^0.10</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>1RM = Weight × Reps^0.10</translation>
    </message>
    <message id="oconnorFormula">
        <source>1RM = Weight × (1 + 0.025 × Reps)</source>
        <extracomment>Shown by the tools page and its one-repetition-maximum calculator.</extracomment>
        <translation>1RM = Weight × (1 + 0.025 × Reps)</translation>
    </message>
    <message id="pause">
        <source>Pause</source>
        <extracomment>Shown by the stopwatch.</extracomment>
        <translation>Pause</translation>
    </message>
    <message id="resumeLabel">
        <source>Resume</source>
        <extracomment>Shown by the stopwatch.</extracomment>
        <translation>Resume</translation>
    </message>
    <message id="minutes">
        <source>Minutes</source>
        <extracomment>Shown by the rest timer.</extracomment>
        <translation>Minutes</translation>
    </message>
    <message id="seconds">
        <source>Seconds</source>
        <extracomment>Shown by the rest timer.</extracomment>
        <translation>Seconds</translation>
    </message>
    <message id="enableNotifications">
        <source>Enable Notifications</source>
        <extracomment>Shown by the rest timer.</extracomment>
        <translation>Enable Notifications</translation>
    </message>
    <message id="audibleSignalEnableSound">
        <source>If you want an audible signal to notify you when the rest time is over, enable sound in your phone's settings.</source>
        <extracomment>Shown by the rest timer.</extracomment>
        <translation>If you want an audible signal to notify you when the rest time is over, enable sound in your phone's settings.</translation>
    </message>
    <message id="account">
        <source>Account</source>
        <extracomment>Shown by the account screen and its settings dialogs.</extracomment>
        <translation>Account</translation>
    </message>
    <message id="language">
        <source>Language</source>
        <extracomment>Shown by the account screen and its settings dialogs.</extracomment>
        <translation>Language</translation>
    </message>
    <message id="changeWeightUnit">
        <source>Change weight unit</source>
        <extracomment>Shown by the account screen and its settings dialogs.</extracomment>
        <translation>Change weight unit</translation>
    </message>
    <message id="themeSettings">
        <source>Theme Settings</source>
        <extracomment>Shown by the account screen and its settings dialogs.</extracomment>
        <translation>Theme Settings</translation>
    </message>
    <message id="anonymousUser">
        <source>Anonymous User</source>
        <extracomment>Shown by the account screen and its settings dialogs.</extracomment>
        <translation>Anonymous User</translation>
    </message>
    <message id="noEmail">
        <source>No email</source>
        <extracomment>Shown by the account screen and its settings dialogs.</extracomment>
        <translation>No email</translation>
    </message>
    <message id="logout">
        <source>Logout</source>
        <extracomment>Shown by the account screen and its settings dialogs.</extracomment>
        <translation>Logout</translation>
    </message>
    <message id="deleteAccount">
        <source>Delete Account</source>
        <extracomment>Shown by the account screen and its settings dialogs.</extracomment>
        <translation>Delete Account</translation>
    </message>
    <message id="website">
        <source>Website</source>
        <extracomment>Shown by the account screen and its settings dialogs.</extracomment>
        <translation>Website</translation>
    </message>
    <message id="couldNotLaunchUrl">
        <source>Could not launch URL</source>
        <extracomment>Shown by the account screen and its settings dialogs.</extracomment>
        <translation>Could not launch URL</translation>
    </message>
    <message id="deleteAccountQuestion">
        <source>Are you sure you want to permanently delete your account? This action is irreversible and all your data will be lost.</source>
        <extracomment>Shown by the account screen and its settings dialogs.</extracomment>
        <translation>Are you sure you want to permanently delete your account? This action is irreversible and all your data will be lost.</translation>
    </message>
    <message id="accountDeleted">
        <source>Your account has been successfully deleted</source>
        <extracomment>Shown by the account screen and its settings dialogs.</extracomment>
        <translation>Your account has been successfully deleted</translation>
    </message>
    <message id="recentLoginRequired">
        <source>You must have logged in recently to delete your account.</source>
        <extracomment>Shown by the account screen and its settings dialogs.</extracomment>
        <translation>You must have logged in recently to delete your account.</translation>
    </message>
    <message id="errorDeletingAccount">
        <source>Error deleting account</source>
        <extracomment>Shown by the account screen and its settings dialogs.</extracomment>
        <translation>Error deleting account</translation>
    </message>
    <message id="accountNotDeletedSignedOut">
        <source>Your account was not deleted: you were signed out. Sign in again to delete it.</source>
        <extracomment>Shown by the account screen when the user was signed out before the deletion could run.</extracomment>
        <translation>Your account was not deleted: you were signed out. Sign in again to delete it.</translation>
    </message>
    <message id="systemLanguage">
        <source>System Language</source>
        <extracomment>Shown by the account screen and its settings dialogs.</extracomment>
        <translation>System Language</translation>
    </message>
    <message id="weightUnit">
        <source>Weight Unit</source>
        <extracomment>Shown by the account screen and its settings dialogs.</extracomment>
        <translation>Weight Unit</translation>
    </message>
    <message id="vorbelTheme">
        <source>VorBel theme</source>
        <extracomment>Shown by the account screen and its settings dialogs.</extracomment>
        <translation>VorBel theme</translation>
    </message>
    <message id="themeModeLabel">
        <source>Theme Mode</source>
        <extracomment>Shown by the account screen and its settings dialogs.</extracomment>
        <translation>Theme Mode</translation>
    </message>
    <message id="light">
        <source>Light</source>
        <extracomment>Shown by the account screen and its settings dialogs.</extracomment>
        <translation>Light</translation>
    </message>
    <message id="dark">
        <source>Dark</source>
        <extracomment>Shown by the account screen and its settings dialogs.</extracomment>
        <translation>Dark</translation>
    </message>
    <message id="system">
        <source>System</source>
        <extracomment>Shown by the account screen and its settings dialogs.</extracomment>
        <translation>System</translation>
    </message>
    <message id="colorSchemeLabel">
        <source>Color Scheme</source>
        <extracomment>Shown by the account screen and its settings dialogs.</extracomment>
        <translation>Color Scheme</translation>
    </message>
    <message id="brzyckiTooManyRepetitions">
        <source>Brzycki works up to 36 repetitions: choose another formula</source>
        <extracomment>Shown by the one-repetition-maximum calculator under the repetitions field.</extracomment>
        <translation>Brzycki works up to 36 repetitions: choose another formula</translation>
    </message>
    <message id="databaseDamagedTitle">
        <source>Your data cannot be read</source>
        <extracomment>Title of the dialog shown when the database file is damaged.</extracomment>
        <translation>Your data cannot be read</translation>
    </message>
    <message id="databaseDamaged">
        <source>The database %1 is damaged: Vorbel cannot read your account or your workouts from it. The file was kept as it is, unchanged. To start afresh, close Vorbel and move the file elsewhere.</source>
        <extracomment>Shown in that dialog and by the sign-in screen; %1 is the database file's path.</extracomment>
        <translation>The database %1 is damaged: Vorbel cannot read your account or your workouts from it. The file was kept as it is, unchanged. To start afresh, close Vorbel and move the file elsewhere.</translation>
    </message>
    <message id="preferencesNotWritableTitle">
        <source>Your settings cannot be saved</source>
        <extracomment>Title of the dialog shown when the preferences file cannot be written.</extracomment>
        <translation>Your settings cannot be saved</translation>
    </message>
    <message id="preferencesNotWritable">
        <source>The preferences file %1 cannot be written. It was kept as it is: until it can be written again, the settings you change and your workout in progress are not saved, and no new workout can be started.</source>
        <extracomment>Shown in that dialog and by the home screen when New Workout fails; %1 is the preferences file's path.</extracomment>
        <translation>The preferences file %1 cannot be written. It was kept as it is: until it can be written again, the settings you change and your workout in progress are not saved, and no new workout can be started.</translation>
    </message>
    <message id="dataFolderLostTitle">
        <source>Your data folder was removed</source>
        <extracomment>Title of the dialog shown when the data folder was removed or replaced while the program runs.</extracomment>
        <translation>Your data folder was removed</translation>
    </message>
    <message id="dataFolderLost">
        <source>The data folder %1 was removed or replaced while Vorbel was running.</source>
        <extracomment>Shown in the dialog that tells of a data folder removed or replaced while the program runs. %1 is the folder's path.</extracomment>
        <translation>The data folder %1 was removed or replaced while Vorbel was running.</translation>
    </message>
    <message id="dataFolderWrittenBack">
        <source>Written back into it: %1.</source>
        <extracomment>Shown in the dialog that tells of a data folder removed or replaced while the program runs. %1 lists what was written back.</extracomment>
        <translation>Written back into it: %1.</translation>
    </message>
    <message id="dataFolderNotWrittenBack">
        <source>Could not be written back, and is lost when Vorbel closes: %1.</source>
        <extracomment>Shown in the dialog that tells of a data folder removed or replaced while the program runs. %1 lists what could not be written back.</extracomment>
        <translation>Could not be written back, and is lost when Vorbel closes: %1.</translation>
    </message>
    <message id="dataFolderDatabase">
        <source>your account and your workouts</source>
        <extracomment>Shown in the dialog that tells of a data folder removed or replaced while the program runs. One of the things listed.</extracomment>
        <translation>your account and your workouts</translation>
    </message>
    <message id="dataFolderPreferences">
        <source>your settings and your workout in progress</source>
        <extracomment>Shown in the dialog that tells of a data folder removed or replaced while the program runs. One of the things listed.</extracomment>
        <translation>your settings and your workout in progress</translation>
    </message>
    <message id="serviceUnavailable">
        <source>The service cannot be reached. Check your connection and try again.</source>
        <extracomment>Shown by the sign-in screen and by every screen whose request to the store got no answer.</extracomment>
        <translation>The service cannot be reached. Check your connection and try again.</translation>
    </message>
    <message id="tooManyAttempts">
        <source>Too many attempts. Please wait a moment and try again.</source>
        <extracomment>Shown by the sign-in screen when the store refuses sign-ins for a while.</extracomment>
        <translation>Too many attempts. Please wait a moment and try again.</translation>
    </message>
    <message id="tooManyAttemptsWait">
        <source>Too many attempts. Please wait %1 and try again.</source>
        <extracomment>Shown by the sign-in screen when the store refuses sign-ins for a while. Arguments: %1 the wait, "30 s" or "5 min".</extracomment>
        <translation>Too many attempts. Please wait %1 and try again.</translation>
    </message>
    <message id="passwordTooLong">
        <source>The password is too long: it may have at most 4,096 characters.</source>
        <extracomment>Shown by the sign-in screen.</extracomment>
        <translation>The password is too long: it may have at most 4,096 characters.</translation>
    </message>
    <message id="incorrectEmailOrPassword">
        <source>Incorrect email address or password</source>
        <extracomment>Shown by the sign-in screen when the store does not tell which of the two is wrong.</extracomment>
        <translation>Incorrect email address or password</translation>
    </message>
</context>
</TS>
