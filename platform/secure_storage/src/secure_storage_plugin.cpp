// The secure-storage plug-in: secrets by key in the desktop's secret service (QtKeychain). Without a
// secret service every operation fails; a secret is never stored anywhere else.
#include <corvane/channels.h>
#include <corvane/plugin_channels.h>
#include <corvane/plugin_instances.h>

#include <qt6keychain/keychain.h>

#include <memory>

namespace corvane {
namespace {

// Every job is created under this one service name, so all keys share one namespace within the
// secret service.
constexpr const char* kService = "vorbel";

// QtKeychain reports an unreachable secret service (no session bus, no daemon) as OtherError.
void answerError(MethodResult& result, const QKeychain::Job& job) {
  // Denied access becomes "access-denied" and a failed delete becomes "secure-storage-error";
  // every other error code, including any not listed here, is reported as "no-secret-service".
  switch (job.error()) {
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser:
      return result.error("access-denied", "The secret service refused access: " + job.errorString());
    case QKeychain::CouldNotDeleteEntry:
      return result.error("secure-storage-error", "The secret cannot be deleted: " + job.errorString());
    default:
      return result.error("no-secret-service", "The desktop's secret service (such as gnome-keyring) cannot be used: " +
                                                   job.errorString() + ". Secrets are kept nowhere else.");
  }
}

// Each registrar gets one instance through PluginInstances; the instance only owns the channel,
// and all work happens in the handler installed by the constructor.
class SecureStoragePlugin {
 public:
  explicit SecureStoragePlugin(CorvaneDesktopMessengerRef messenger)
      : _channel(messenger, channel_names::kSecureStorage) {
    // The key is checked before the method name, so a call with an empty or non-text key is
    // answered "invalid-argument" even when the method is unknown.
    _channel.setMethodCallHandler([](const QString& method, const Value& args, std::unique_ptr<MethodResult> result) {
      const Value& key = args["key"];
      if (!key.isString() || key.toString().isEmpty())
        return result->error("invalid-argument", "A secret needs a non-empty text key.");
      QKeychain::Job* job = nullptr;
      if (method == "write") {
        // The value is checked before any job is allocated, so a refused write creates nothing.
        if (!args["value"].isString()) return result->error("invalid-argument", "A secret's value must be a text.");
        auto* write = new QKeychain::WritePasswordJob(kService);
        write->setTextData(args["value"].toString());
        job = write;
      } else if (method == "read") {
        job = new QKeychain::ReadPasswordJob(kService);
      } else if (method == "delete") {
        job = new QKeychain::DeletePasswordJob(kService);
      } else {
        return result->error("unimplemented", "The secure storage has no method \"" + method + "\".");
      }
      // With the fallback off, QtKeychain never writes the secret to a plain file when the secret
      // service is unreachable; the job fails instead.
      job->setInsecureFallback(false);
      job->setKey(key.toString());
      // Shared ownership lets the finished callback keep the result alive after this handler has
      // returned.
      std::shared_ptr<MethodResult> reply = std::move(result);
      QObject::connect(job, &QKeychain::Job::finished, [reply, method](QKeychain::Job* done) {
        const QKeychain::Error error = done->error();
        // A missing secret reads as none and deletes as done.
        if (error == QKeychain::EntryNotFound && method != "write") return reply->success();
        // A write that reports EntryNotFound also lands here and, through the default case, is
        // answered "no-secret-service".
        if (error != QKeychain::NoError) return answerError(*reply, *done);
        // Only a read job carries data; writes, deletes and missing reads answer success with no
        // value.
        if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(done)) return reply->success(read->textData());
        reply->success();
      });
      // The job is started only after its finished signal is connected, so the answer cannot be
      // lost.
      job->start();
    });
  }

 private:
  MethodChannel _channel;
};

}  // namespace
}  // namespace corvane

extern "C" CORVANE_EXPORT void SecureStoragePluginRegisterWithRegistrar(CorvaneDesktopPluginRegistrarRef registrar) {
  corvane::PluginInstances<corvane::SecureStoragePlugin>::add(registrar);
}
