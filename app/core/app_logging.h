// The application's log areas, one category each. Every line reaches the debug console by default;
// QT_LOGGING_RULES switches an area off or on ("vorbel.seance.debug=false").
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcCore)      // vorbel.core: start-up, routing, navigation
Q_DECLARE_LOGGING_CATEGORY(lcSeance)    // vorbel.seance: the workout engine and its drafts
Q_DECLARE_LOGGING_CATEGORY(lcWorkout)   // vorbel.workout: the workout screen and its forms
Q_DECLARE_LOGGING_CATEGORY(lcHome)      // vorbel.home
Q_DECLARE_LOGGING_CATEGORY(lcEditor)    // vorbel.editor: saved workouts, the import
Q_DECLARE_LOGGING_CATEGORY(lcStats)     // vorbel.stats
Q_DECLARE_LOGGING_CATEGORY(lcTools)     // vorbel.tools: the timers and calculators
Q_DECLARE_LOGGING_CATEGORY(lcServices)  // vorbel.services: notifications, messaging, dialogs
Q_DECLARE_LOGGING_CATEGORY(lcSettings)  // vorbel.settings
Q_DECLARE_LOGGING_CATEGORY(lcAuth)      // vorbel.auth
Q_DECLARE_LOGGING_CATEGORY(lcAccount)   // vorbel.account
