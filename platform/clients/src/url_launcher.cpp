/*
 * Asks the URL-launcher plug-in over its channel whether a URL can be opened, or to open it; both
 * calls share one helper.
 */
#include <corvane/plugin_channels.h>
#include <corvane/url_launcher.h>

#include "plugin_call.h"

namespace corvane {

namespace {

QCoro::Task<bool> callLauncher(const char* method, const QUrl& url) {
  // Fully encoded, so the plug-in receives percent-escaped text rather than Qt's display form of
  // the URL.
  Value args = ValueMap{{"url", url.toString(QUrl::FullyEncoded)}};
  const Value result = co_await callPlugin(channel_names::kUrlLauncher, method, std::move(args));
  co_return result.toBool();
}

}  // namespace

QCoro::Task<bool> canLaunchUrl(const QUrl& url) { return callLauncher("canLaunch", url); }
QCoro::Task<bool> launchUrl(const QUrl& url) { return callLauncher("launch", url); }

}  // namespace corvane
