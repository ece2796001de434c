// The engine's messenger: named channels carrying byte messages with an optional reply.
//
// Handles given out through the C interface are numbers, not addresses: a messenger handle or a response
// handle that outlives its messenger (a plug-in's worker finishing after the engine went away) finds
// nothing and the call does nothing, instead of touching freed memory.
#pragma once

#include <corvane/corvane_desktop.h>

#include <QByteArray>
#include <QObject>
#include <QPointer>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace corvane::engine {

class Messenger : public std::enable_shared_from_this<Messenger> {
 public:
  // Creates a messenger whose deliveries run on the thread of the calling (event-loop) thread.
  static std::shared_ptr<Messenger> create();
  ~Messenger();

  // The handle the C interface gives out, and the messenger behind one (null when gone).
  CorvaneDesktopMessengerRef ref() const { return _ref; }
  static std::shared_ptr<Messenger> fromRef(CorvaneDesktopMessengerRef ref);

  bool send(const char* channel, const uint8_t* message, size_t size, CorvaneDesktopBinaryReply reply, void* user_data);
  void sendResponse(const CorvaneDesktopMessageResponseHandle* handle, const uint8_t* data, size_t size);
  void setCallback(const char* channel, CorvaneDesktopMessageCallback callback, void* user_data);

  // Ends the messenger (on the event-loop thread, when the engine goes away): drops the undelivered
  // deliveries and answers every exchange still waiting, with its response when one was given and with an
  // empty reply otherwise. Afterwards every call does nothing (and sends give false).
  void close();

 private:
  Messenger() = default;

  struct Handler {
    CorvaneDesktopMessageCallback callback = nullptr;
    void* user_data = nullptr;
  };
  struct Exchange {
    CorvaneDesktopBinaryReply reply = nullptr;
    void* user_data = nullptr;
    bool answered = false;
    QByteArray response;
  };

  void deliver(const std::string& channel, const QByteArray& message, uint64_t id);
  void finish(uint64_t id);

  CorvaneDesktopMessengerRef _ref = nullptr;
  std::mutex _mutex;
  bool _closed = false;
  QObject* _context = nullptr;  // lives on the event-loop thread; deliveries are posted to it
  std::unordered_map<std::string, Handler> _handlers;
  std::map<uint64_t, Exchange> _exchanges;
  uint64_t next_exchange_ = 1;
};

}  // namespace corvane::engine
