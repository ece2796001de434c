// The application's entry point and the handler of pushed messages received in the background.
#pragma once

#include "push_messaging.h"
#include "router.h"

#include <corvane/auth_client.h>

#include <QString>

#include <optional>

class QQuickView;

namespace vorbel {

// Readies the platform services, follows the sign-in state, installs the holder scope and shows the
// root. A failure before the sign-in subscriptions ends it with that error.
QCoro::Task<> main();

QCoro::Task<> _firebaseMessagingBackgroundHandler(RemoteMessage message);

// The debug-console line of a sign-in state.
QString signInLogLine(const std::optional<corvane::User>& user);
// Writes the line of every state of the stream to the debug console, for the application's life.
void logSignInStates(const SignInStream& signIn);

// The view the root is shown in; the engine's view, set before `main` runs.
void setRootView(QQuickView* view);

}  // namespace vorbel
