// A sign-in state stream the test drives: emit() delivers a state to every subscriber.
#pragma once

#include "router.h"

#include <QObject>

class FakeSignIn : public QObject {
  Q_OBJECT

 public:
  SignInStream stream() {
    return [this](QObject* context, std::function<void(const std::optional<corvane::User>&)> callback) {
      return connect(this, &FakeSignIn::state, context, std::move(callback));
    };
  }
  void signIn(const QString& email) { emit state(corvane::User{QStringLiteral("uid-1"), email, std::nullopt}); }
  void signOut() { emit state(std::nullopt); }

 signals:
  void state(const std::optional<corvane::User>& user);
};
