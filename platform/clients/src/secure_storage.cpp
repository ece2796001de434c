/*
 * Each operation is a single call on the secure-storage channel with the key, plus the value when
 * writing. read turns a null reply into nothing, and any error reply becomes a PlatformException.
 */
#include <corvane/plugin_channels.h>
#include <corvane/secure_storage.h>

#include "plugin_call.h"

namespace corvane {

QCoro::Task<> SecureStorage::write(const QString& key, const QString& value) const {
  Value args = ValueMap{{"key", key}, {"value", value}};
  co_await callPlugin(channel_names::kSecureStorage, "write", std::move(args));
}

QCoro::Task<std::optional<QString>> SecureStorage::read(const QString& key) const {
  Value args = ValueMap{{"key", key}};
  const Value value = co_await callPlugin(channel_names::kSecureStorage, "read", std::move(args));
  // A null reply means no secret is stored under that key.
  if (value.isNull()) co_return std::nullopt;
  co_return value.toString();
}

QCoro::Task<> SecureStorage::remove(const QString& key) const {
  Value args = ValueMap{{"key", key}};
  co_await callPlugin(channel_names::kSecureStorage, "delete", std::move(args));
}

}  // namespace corvane
