/*
 * Implements the messenger declared in messenger.h. A process-wide registry maps small numbers to
 * weak pointers, so a C handle resolves to a live messenger or to null. send copies the message,
 * records an exchange under a fresh id and posts its delivery to the context object. deliver then
 * hands the id to the channel's handler as the response handle. sendResponse stores the answer and
 * posts finish, which removes the exchange and calls the sender's reply. Handlers and exchanges
 * are guarded by _mutex, and no callback runs while it is held.
 */
#include "messenger.h"

#include <QLoggingCategory>
#include <QMetaObject>

#include <vector>

Q_LOGGING_CATEGORY(lcMessenger, "corvane.messenger")

namespace corvane::engine {

namespace {

// Every messenger alive, by the number its handle carries.
std::mutex registry_mutex;
// A function-local static, built on first use. Its weak pointers do not keep a messenger alive;
// the destructor erases the entry.
std::map<uintptr_t, std::weak_ptr<Messenger>>& registry() {
  static std::map<uintptr_t, std::weak_ptr<Messenger>> messengers;
  return messengers;
}
// Starts at 1, so no messenger handle is null, which fromRef rejects. Read and incremented only
// under registry_mutex.
uintptr_t next_messenger = 1;

// A response handle is the exchange id cast to a pointer (id 3 gives address 3). It is only
// converted back by idOf and never dereferenced.
const CorvaneDesktopMessageResponseHandle* handleFor(uint64_t id) {
  return reinterpret_cast<const CorvaneDesktopMessageResponseHandle*>(static_cast<uintptr_t>(id));
}
uint64_t idOf(const CorvaneDesktopMessageResponseHandle* handle) { return reinterpret_cast<uintptr_t>(handle); }

}  // namespace

std::shared_ptr<Messenger> Messenger::create() {
  std::shared_ptr<Messenger> messenger(new Messenger);
  messenger->_context = new QObject;
  std::lock_guard lock(registry_mutex);
  const uintptr_t number = next_messenger++;
  messenger->_ref = reinterpret_cast<CorvaneDesktopMessengerRef>(number);
  registry()[number] = messenger;
  return messenger;
}

Messenger::~Messenger() {
  std::lock_guard lock(registry_mutex);
  registry().erase(reinterpret_cast<uintptr_t>(_ref));
}

std::shared_ptr<Messenger> Messenger::fromRef(CorvaneDesktopMessengerRef ref) {
  if (!ref) return nullptr;
  std::lock_guard lock(registry_mutex);
  auto it = registry().find(reinterpret_cast<uintptr_t>(ref));
  // lock() gives null for a messenger whose last owner is gone but whose destructor has not yet
  // erased it.
  return it == registry().end() ? nullptr : it->second.lock();
}

bool Messenger::send(const char* channel, const uint8_t* message, size_t size, CorvaneDesktopBinaryReply reply,
                     void* user_data) {
  if (!channel) return false;
  std::string name(channel);
  // A null message copies nothing whatever the size, so a null message with size 8 sends an empty
  // message.
  QByteArray copy(reinterpret_cast<const char*>(message), message ? static_cast<qsizetype>(size) : 0);
  std::lock_guard lock(_mutex);
  if (_closed) return false;
  const uint64_t id = next_exchange_++;
  _exchanges[id] = Exchange{reply, user_data, false, {}};
  // Posted, never delivered inside the send call. The context dies in close(), before this object.
  QMetaObject::invokeMethod(
      _context, [this, name = std::move(name), copy = std::move(copy), id] { deliver(name, copy, id); },
      Qt::QueuedConnection);
  return true;
}

void Messenger::deliver(const std::string& channel, const QByteArray& message, uint64_t id) {
  Handler handler;
  {
    std::lock_guard lock(_mutex);
    // The handler is copied so the callback runs unlocked. It may then call setCallback or
    // sendResponse without deadlocking on the non-recursive mutex.
    if (auto it = _handlers.find(channel); it != _handlers.end()) handler = it->second;
  }
  if (!handler.callback) {
    finish(id);  // no handler: the empty reply
    return;
  }
  handler.callback(_ref, channel.c_str(), reinterpret_cast<const uint8_t*>(message.constData()),
                   static_cast<size_t>(message.size()), handleFor(id), handler.user_data);
}

void Messenger::sendResponse(const CorvaneDesktopMessageResponseHandle* handle, const uint8_t* data, size_t size) {
  const uint64_t id = idOf(handle);
  std::lock_guard lock(_mutex);
  if (_closed) return;
  auto it = _exchanges.find(id);
  // The answered flag rejects a second response before finish runs. After finish, the erased entry
  // rejects it.
  if (it == _exchanges.end() || it->second.answered) {
    qCWarning(lcMessenger) << "a response handle was used twice or after its message was answered";
    return;
  }
  it->second.answered = true;
  it->second.response = QByteArray(reinterpret_cast<const char*>(data), data ? static_cast<qsizetype>(size) : 0);
  QMetaObject::invokeMethod(
      _context, [this, id] { finish(id); }, Qt::QueuedConnection);
}

void Messenger::finish(uint64_t id) {
  Exchange exchange;
  {
    std::lock_guard lock(_mutex);
    auto it = _exchanges.find(id);
    // An id already finished finds nothing here, and no reply is called twice.
    if (it == _exchanges.end()) return;
    exchange = std::move(it->second);
    _exchanges.erase(it);
  }
  // An exchange never answered has an empty response, so its reply gets size 0.
  if (exchange.reply) {
    exchange.reply(reinterpret_cast<const uint8_t*>(exchange.response.constData()),
                   static_cast<size_t>(exchange.response.size()), exchange.user_data);
  }
}

void Messenger::setCallback(const char* channel, CorvaneDesktopMessageCallback callback, void* user_data) {
  if (!channel) return;
  std::lock_guard lock(_mutex);
  if (_closed) return;
  if (callback)
    _handlers[channel] = Handler{callback, user_data};
  else
    _handlers.erase(channel);
}

void Messenger::close() {
  QObject* context = nullptr;
  std::map<uint64_t, Exchange> waiting;
  {
    std::lock_guard lock(_mutex);
    if (_closed) return;
    _closed = true;
    context = std::exchange(_context, nullptr);
    waiting = std::move(_exchanges);
    _exchanges.clear();
    _handlers.clear();
  }
  // The replies below run after the lock is released, so a reply may call back into this
  // messenger.
  delete context;  // drops the posted deliveries and completions
  for (auto& [id, exchange] : waiting) {
    if (exchange.reply) {
      exchange.reply(reinterpret_cast<const uint8_t*>(exchange.response.constData()),
                     static_cast<size_t>(exchange.response.size()), exchange.user_data);
    }
  }
}

}  // namespace corvane::engine
