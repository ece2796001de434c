/*
 * Defines the log categories declared in the header, each bound to its dotted name, which logging
 * rules match to switch that area's lines off or on.
 */
#include "app_logging.h"

Q_LOGGING_CATEGORY(lcCore, "vorbel.core")
Q_LOGGING_CATEGORY(lcSeance, "vorbel.seance")
Q_LOGGING_CATEGORY(lcWorkout, "vorbel.workout")
Q_LOGGING_CATEGORY(lcHome, "vorbel.home")
Q_LOGGING_CATEGORY(lcEditor, "vorbel.editor")
Q_LOGGING_CATEGORY(lcStats, "vorbel.stats")
Q_LOGGING_CATEGORY(lcTools, "vorbel.tools")
Q_LOGGING_CATEGORY(lcServices, "vorbel.services")
Q_LOGGING_CATEGORY(lcSettings, "vorbel.settings")
Q_LOGGING_CATEGORY(lcAuth, "vorbel.auth")
Q_LOGGING_CATEGORY(lcAccount, "vorbel.account")
