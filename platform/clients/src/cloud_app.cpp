#include <corvane/auth_client.h>
#include <corvane/cloud_app.h>
#include <corvane/plugin_channels.h>

#include "plugin_call.h"

namespace corvane {

QCoro::Task<> CloudApp::initializeApp(CloudOptions options) {
  // (Arguments are built before the co_await: g++ 12 miscompiles initializer lists of literals inside one.)
  Value args = ValueMap{{"options", options.toValue()}};
  co_await callPlugin(channel_names::kCloudCore, "initializeApp", std::move(args));
  co_await AuthClient::instance().attach();
}

}  // namespace corvane
