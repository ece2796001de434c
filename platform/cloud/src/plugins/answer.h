// Answering a method call with a backend's outcome.
#pragma once

#include "../call.h"

#include <corvane/channels.h>

#include <memory>

namespace corvane::cloud {

inline CallReply answerTo(std::unique_ptr<MethodResult> result) {
  // The result moves into a shared pointer so the returned callable can be copied, with every copy
  // answering the same result.
  std::shared_ptr<MethodResult> shared = std::move(result);
  return [shared](CallOutcome outcome) {
    // A Value outcome answers success; any other outcome is taken as a CallError.
    if (auto* value = std::get_if<Value>(&outcome))
      shared->success(std::move(*value));
    else {
      const CallError& e = std::get<CallError>(outcome);
      shared->error(e.code, e.message, e.details);
    }
  };
}

inline void answerNoApp(MethodResult& result) {
  result.error("no-app", "No cloud application has been initialised; call initializeApp first.");
}

}  // namespace corvane::cloud
