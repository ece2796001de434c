// The default cloud application of the host: the backend the cloud plug-ins serve their channels from.
// Created by the core plug-in's initializeApp and released with that plug-in.
#pragma once

#include "cloud_backend.h"

#include <corvane/deployment_settings.h>

#include <memory>

namespace corvane::cloud {

class DefaultApp : public QObject {
  Q_OBJECT

 public:
  static DefaultApp& instance();

  // Null before initializeApp.
  CloudBackend* backend() const { return _backend.get(); }
  // The embedded backend without a project, the REST backend for one. Throws CallFailure: "duplicate-app"
  // for other options than the first ones, "invalid-config" for unreadable deployment settings or a project
  // without its API key.
  void initialize(const CloudOptions& options);
  void release();

 signals:
  // The backend's userChanged, whichever backend is current.
  void userChanged(const corvane::Value& user);
  // The backend's signedOut.
  void signedOut(const corvane::cloud::CallError& reason);
  // The backend's failed.
  void backendFailed(const corvane::cloud::CallError& error);

 private:
  std::unique_ptr<CloudBackend> _backend;
  CloudOptions _options;
};

}  // namespace corvane::cloud
