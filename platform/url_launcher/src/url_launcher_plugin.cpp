// The URL-launcher plug-in: opens http, https and mailto addresses with the desktop's handler for them
// (the browser, the mail program). Other schemes (file, javascript, custom handlers) are refused, so
// that an address from a document or a setting cannot start a program or open a local file.
#include <corvane/channels.h>
#include <corvane/plugin_channels.h>
#include <corvane/plugin_instances.h>

#include <QDesktopServices>
#include <QUrl>

namespace corvane {
namespace {

bool isLaunchable(const QUrl& url) {
  static const QStringList schemes{"http", "https", "mailto"};
  return url.isValid() && schemes.contains(url.scheme().toLower()) &&
         (url.scheme().compare("mailto", Qt::CaseInsensitive) == 0 || !url.host().isEmpty());
}

class UrlLauncherPlugin {
 public:
  explicit UrlLauncherPlugin(CorvaneDesktopMessengerRef messenger) : _channel(messenger, channel_names::kUrlLauncher) {
    _channel.setMethodCallHandler([](const QString& method, const Value& args, std::unique_ptr<MethodResult> result) {
      if (!args["url"].isString()) return result->error("invalid-argument", "The address must be a text.");
      const QUrl url(args["url"].toString(), QUrl::StrictMode);
      if (method == "canLaunch") return result->success(isLaunchable(url));
      if (method == "launch") return result->success(isLaunchable(url) && QDesktopServices::openUrl(url));
      result->error("unimplemented", "The URL launcher has no method \"" + method + "\".");
    });
  }

 private:
  MethodChannel _channel;
};

}  // namespace
}  // namespace corvane

extern "C" CORVANE_EXPORT void UrlLauncherPluginRegisterWithRegistrar(CorvaneDesktopPluginRegistrarRef registrar) {
  corvane::PluginInstances<corvane::UrlLauncherPlugin>::add(registrar);
}
