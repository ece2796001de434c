# Start-up and root: the entry point, the root's state, the router with its navigator and the shell page
# with its curved bottom bar.
target_sources(app PRIVATE
  main.h main.cpp
  app_services.h app_services.cpp
  app_assets.h app_assets.cpp
  my_app.h my_app.cpp
  navigator.h navigator.cpp
  path_router.h path_router.cpp
  router.h router.cpp
  main_scaffold.h main_scaffold.cpp
  services/notification_service.h services/notification_service.cpp
  services/push_messaging.h services/push_messaging.cpp)
qt_target_qml_sources(app QML_FILES
  qml/Main.qml
  qml/ErrorPage.qml
  qml/NavigatorView.qml
  qml/MainScaffold.qml
  qml/CurvedNavigationBar.qml
  qml/AppDialogs.qml)

if(VORBEL_TESTS)
  add_subdirectory(tests/startup)
endif()
