#include <corvane/channels.h>
#include <corvane/messenger.h>
#include <corvane/system_locale.h>

namespace corvane {

QCoro::Task<std::optional<QString>> getSystemLocale() {
  const MethodChannel channel(messenger(), QStringLiteral("corvane/locale"));
  const Value reply = co_await channel.invoke(QStringLiteral("getSystemLocale"));
  if (reply.isNull()) co_return std::nullopt;
  co_return reply.toString();
}

}  // namespace corvane
