#include "default_app.h"

#include "call.h"
#include "embedded/embedded_backend.h"

#include <QStandardPaths>

namespace corvane::cloud {

DefaultApp& DefaultApp::instance() {
  static DefaultApp app;
  return app;
}

void DefaultApp::initialize(const CloudOptions& options) {
  if (backend_) {
    if (options == options_) return;
    throw CallFailure("duplicate-app", "The default cloud application already exists with other options.");
  }
  if (!options.isEmbedded())
    throw CallFailure("unimplemented",
                      "This build serves no cloud project; leave \"projectId\" out of the deployment settings to "
                      "use the embedded store.");
  const DeploymentSettings settings = [] {
    try {
      return DeploymentSettings::load();
    } catch (const PlatformException& e) {
      throw CallFailure(e.code(), e.message());
    }
  }();
  backend_ = std::make_unique<EmbeddedBackend>(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
                                               settings.oauthClientId);
  options_ = options;
  connect(backend_.get(), &CloudBackend::userChanged, this, &DefaultApp::userChanged);
}

void DefaultApp::release() {
  backend_.reset();
  options_ = {};
}

}  // namespace corvane::cloud
