// The scope at the root of the interface that owns the application-wide state holders.
//
// Each holder is created on the first look-up of its type, never before, and the scope disposes of
// every created holder when it goes away. QML reaches a holder as a singleton of the Vorbel module whose
// factory asks the scope (see HOLDER_SINGLETON_FACTORY), so a screen's first use creates it there too.
#pragma once

#include <QJSEngine>
#include <QObject>

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

class QQmlEngine;

class HolderScope : public QObject {
  Q_OBJECT

 public:
  HolderScope();
  ~HolderScope() override;  // disposes the created holders, newest first

  // The application's scope. Exists from `main`'s last step until the application ends; tests make their
  // own (the newest living scope is the current one).
  static HolderScope& instance();
  static bool exists();

  // The holder of type T, created with its constructor without arguments on the first call.
  template <class T>
  T* lookup() {
    auto it = _holders.find(std::type_index(typeid(T)));
    if (it != _holders.end()) return static_cast<T*>(it->second);
    auto* holder = new T();
    _holders.emplace(std::type_index(typeid(T)), holder);
    _created.emplace_back(holder);
    return holder;
  }
  // Whether the holder of type T has been created (for tests and diagnostics; creates nothing).
  template <class T>
  bool has() const {
    return _holders.count(std::type_index(typeid(T))) != 0;
  }

 private:
  std::unordered_map<std::type_index, QObject*> _holders;
  std::vector<std::unique_ptr<QObject>> _created;
  HolderScope* _previous = nullptr;
};

// Put in a holder's class body after QML_ELEMENT and QML_SINGLETON (written out, so that moc sees them):
// the singleton's factory asks the scope. The holder keeps its constructor private: QML prefers a public
// default constructor to the factory and would otherwise make a second instance of its own.
#define HOLDER_SINGLETON_FACTORY(T)                                 \
 public:                                                            \
  static T* create(QQmlEngine*, QJSEngine*) {                       \
    T* holder = HolderScope::instance().lookup<T>();                \
    QJSEngine::setObjectOwnership(holder, QJSEngine::CppOwnership); \
    return holder;                                                  \
  }                                                                 \
                                                                    \
 private:                                                           \
  friend class HolderScope;
