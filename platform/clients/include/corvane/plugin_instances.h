// Keeps one object of a plug-in per registrar, released when the engine destroys the registrar.
#pragma once

#include <corvane/corvane_desktop.h>

#include <map>
#include <memory>

namespace corvane {

template <typename Plugin>
class PluginInstances {
 public:
  // Creates the plug-in for the registrar's messenger (replacing one made earlier for it).
  static void add(CorvaneDesktopPluginRegistrarRef registrar) {
    instances()[registrar] = std::make_unique<Plugin>(CorvaneDesktopPluginRegistrarGetMessenger(registrar));
    CorvaneDesktopPluginRegistrarSetDestructionHandler(registrar, &remove);
  }

 private:
  static void remove(CorvaneDesktopPluginRegistrarRef registrar) { instances().erase(registrar); }
  static std::map<CorvaneDesktopPluginRegistrarRef, std::unique_ptr<Plugin>>& instances() {
    static std::map<CorvaneDesktopPluginRegistrarRef, std::unique_ptr<Plugin>> map;
    return map;
  }
};

}  // namespace corvane
