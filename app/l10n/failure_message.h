// The text a screen shows for a failed operation: the app's own words in the interface's language, chosen
// by what failed. Never the peer's or the platform's text, never a code: those belong in the log, which the
// caller writes.
#pragma once

#include <QString>

#include <exception>

namespace corvane {
class PlatformException;
}

// A damaged database or a preferences file that cannot be written is named; a service that cannot be
// reached asks to check the connection; an ended session asks to sign in again; a refusal asks to try
// again; a failure outside the platform's is unexpected.
QString failureMessage(const std::exception& error);

// What the sign-in screen says when the app was signed out without the user asking, and what a request
// says after the service ended the session, by the reason's code.
QString signedOutMessage(const QString& code);
