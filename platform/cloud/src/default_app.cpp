/*
 * Creates and holds the single backend: the embedded store when options.isEmbedded(), the REST
 * backend otherwise, reading the deployment settings first and rethrowing their faults as
 * CallFailure. A repeated initialize with equal options does nothing and with other options fails;
 * release clears both, so initialize can run again. The backend's signals are forwarded through
 * this object's own.
 */
#include "default_app.h"

#include "call.h"
#include "embedded/embedded_backend.h"
#include "rest/rest_backend.h"

#include <QStandardPaths>

namespace corvane::cloud {

namespace {

// Reads settings, with their faults as the core plug-in's answer.
template <typename Read>
auto configured(Read read) {
  try {
    return read();
  } catch (const PlatformException& e) {
    // Keeps the code and the message, so a settings fault such as "invalid-config" reaches the
    // plug-in's caller unchanged.
    throw CallFailure(e.code(), e.message());
  }
}

rest::RestBackend::Settings restSettings(const CloudOptions& options, const DeploymentSettings& settings) {
  // Checked before any root is read, so a missing key is reported even when the settings file is
  // fine.
  if (options.apiKey.isEmpty())
    throw CallFailure("invalid-config", "The cloud project \"" + options.projectId + "\" needs its \"apiKey\".");
  return configured([&] {
    return rest::RestBackend::Settings{options.projectId, options.apiKey,
                                       DeploymentSettings::rootUrl("identityToolkitRoot", settings.identityToolkitRoot),
                                       DeploymentSettings::rootUrl("secureTokenRoot", settings.secureTokenRoot),
                                       DeploymentSettings::rootUrl("firestoreRoot", settings.firestoreRoot)};
  });
}

}  // namespace

DefaultApp& DefaultApp::instance() {
  static DefaultApp app;
  return app;
}

void DefaultApp::initialize(const CloudOptions& options) {
  if (_backend) {
    if (options == _options) return;
    throw CallFailure("duplicate-app", "The default cloud application already exists with other options.");
  }
  const DeploymentSettings settings = configured(&DeploymentSettings::load);
  if (options.isEmbedded())
    _backend = std::make_unique<EmbeddedBackend>(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
                                                 settings.oauthClientId);
  else
    _backend = std::make_unique<rest::RestBackend>(restSettings(options, settings));
  _options = options;
  // Connected only after _backend is set; a backend replaced through release and initialize gets
  // fresh connections, the old ones going with the destroyed object.
  connect(_backend.get(), &CloudBackend::userChanged, this, &DefaultApp::userChanged);
  connect(_backend.get(), &CloudBackend::signedOut, this, &DefaultApp::signedOut);
  connect(_backend.get(), &CloudBackend::failed, this, &DefaultApp::backendFailed);
}

void DefaultApp::release() {
  _backend.reset();
  _options = {};
}

}  // namespace corvane::cloud
