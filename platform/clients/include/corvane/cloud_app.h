// The default cloud application. Initialise it once, before the document store or the authentication
// client is used; until then their calls fail with the code "no-app".
#pragma once

#include <corvane/deployment_settings.h>
#include <corvane/platform_exception.h>

#include <qcorotask.h>

namespace corvane {

class CloudApp {
 public:
  // Initialises the default application with the options (embedded backend when no project is set) and
  // loads the signed-in user, so that AuthClient::currentUser() is right from then on. Initialising again
  // with the same options does nothing; with others it fails with "duplicate-app".
  static QCoro::Task<> initializeApp(CloudOptions options);
};

}  // namespace corvane
