#include "messenger.h"

#include <QLoggingCategory>
#include <QMetaObject>

#include <vector>

Q_LOGGING_CATEGORY(lcMessenger, "corvane.messenger")

namespace corvane::engine {

namespace {

// Every messenger alive, by the number its handle carries.
std::mutex registry_mutex;
std::map<uintptr_t, std::weak_ptr<Messenger>>& registry() {
  static std::map<uintptr_t, std::weak_ptr<Messenger>> messengers;
  return messengers;
}
uintptr_t next_messenger = 1;

const CorvaneDesktopMessageResponseHandle* handleFor(uint64_t id) {
  return reinterpret_cast<const CorvaneDesktopMessageResponseHandle*>(static_cast<uintptr_t>(id));
}
uint64_t idOf(const CorvaneDesktopMessageResponseHandle* handle) { return reinterpret_cast<uintptr_t>(handle); }

}  // namespace

std::shared_ptr<Messenger> Messenger::create() {
  std::shared_ptr<Messenger> messenger(new Messenger);
  messenger->context_ = new QObject;
  std::lock_guard lock(registry_mutex);
  const uintptr_t number = next_messenger++;
  messenger->ref_ = reinterpret_cast<CorvaneDesktopMessengerRef>(number);
  registry()[number] = messenger;
  return messenger;
}

Messenger::~Messenger() {
  std::lock_guard lock(registry_mutex);
  registry().erase(reinterpret_cast<uintptr_t>(ref_));
}

std::shared_ptr<Messenger> Messenger::fromRef(CorvaneDesktopMessengerRef ref) {
  if (!ref) return nullptr;
  std::lock_guard lock(registry_mutex);
  auto it = registry().find(reinterpret_cast<uintptr_t>(ref));
  return it == registry().end() ? nullptr : it->second.lock();
}

bool Messenger::send(const char* channel, const uint8_t* message, size_t size, CorvaneDesktopBinaryReply reply,
                     void* user_data) {
  if (!channel) return false;
  std::string name(channel);
  QByteArray copy(reinterpret_cast<const char*>(message), message ? static_cast<qsizetype>(size) : 0);
  std::lock_guard lock(mutex_);
  if (closed_) return false;
  const uint64_t id = next_exchange_++;
  exchanges_[id] = Exchange{reply, user_data, false, {}};
  // Posted, never delivered inside the send call. The context dies in close(), before this object.
  QMetaObject::invokeMethod(
      context_, [this, name = std::move(name), copy = std::move(copy), id] { deliver(name, copy, id); },
      Qt::QueuedConnection);
  return true;
}

void Messenger::deliver(const std::string& channel, const QByteArray& message, uint64_t id) {
  Handler handler;
  {
    std::lock_guard lock(mutex_);
    if (auto it = handlers_.find(channel); it != handlers_.end()) handler = it->second;
  }
  if (!handler.callback) {
    finish(id);  // no handler: the empty reply
    return;
  }
  handler.callback(ref_, channel.c_str(), reinterpret_cast<const uint8_t*>(message.constData()),
                   static_cast<size_t>(message.size()), handleFor(id), handler.user_data);
}

void Messenger::sendResponse(const CorvaneDesktopMessageResponseHandle* handle, const uint8_t* data, size_t size) {
  const uint64_t id = idOf(handle);
  std::lock_guard lock(mutex_);
  if (closed_) return;
  auto it = exchanges_.find(id);
  if (it == exchanges_.end() || it->second.answered) {
    qCWarning(lcMessenger) << "a response handle was used twice or after its message was answered";
    return;
  }
  it->second.answered = true;
  it->second.response = QByteArray(reinterpret_cast<const char*>(data), data ? static_cast<qsizetype>(size) : 0);
  QMetaObject::invokeMethod(
      context_, [this, id] { finish(id); }, Qt::QueuedConnection);
}

void Messenger::finish(uint64_t id) {
  Exchange exchange;
  {
    std::lock_guard lock(mutex_);
    auto it = exchanges_.find(id);
    if (it == exchanges_.end()) return;
    exchange = std::move(it->second);
    exchanges_.erase(it);
  }
  if (exchange.reply) {
    exchange.reply(reinterpret_cast<const uint8_t*>(exchange.response.constData()),
                   static_cast<size_t>(exchange.response.size()), exchange.user_data);
  }
}

void Messenger::setCallback(const char* channel, CorvaneDesktopMessageCallback callback, void* user_data) {
  if (!channel) return;
  std::lock_guard lock(mutex_);
  if (closed_) return;
  if (callback)
    handlers_[channel] = Handler{callback, user_data};
  else
    handlers_.erase(channel);
}

void Messenger::close() {
  QObject* context = nullptr;
  std::map<uint64_t, Exchange> waiting;
  {
    std::lock_guard lock(mutex_);
    if (closed_) return;
    closed_ = true;
    context = std::exchange(context_, nullptr);
    waiting = std::move(exchanges_);
    exchanges_.clear();
    handlers_.clear();
  }
  delete context;  // drops the posted deliveries and completions
  for (auto& [id, exchange] : waiting) {
    if (exchange.reply) {
      exchange.reply(reinterpret_cast<const uint8_t*>(exchange.response.constData()),
                     static_cast<size_t>(exchange.response.size()), exchange.user_data);
    }
  }
}

}  // namespace corvane::engine
