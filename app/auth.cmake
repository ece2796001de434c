# The sign-in screen and the account screen with its settings dialogs.
target_sources(app PRIVATE
  auth/auth_screen.h auth/auth_screen.cpp
  account_screen.h account_screen.cpp)
# The QML type registrations include each state class's header by its bare name.
target_include_directories(app PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/auth)
qt_target_qml_sources(app QML_FILES
  qml/AuthScreen.qml
  qml/AuthTextField.qml
  qml/ProgressRing.qml
  qml/AccountScreen.qml
  qml/AppBarButton.qml
  qml/IconTextButton.qml
  qml/SettingsDialog.qml
  qml/CheckRow.qml
  qml/LanguageSettingsDialog.qml
  qml/UnitSettingsDialog.qml
  qml/ThemeSettingsDialog.qml)

if(VORBEL_TESTS AND TARGET cloud_test_fixture)
  # Against the real authentication path: client, channel, plug-in and SQLite in a temporary folder.
  function(auth_test name)
    qt_add_executable(tst_auth_${name} tests/auth/tst_${name}.cpp tests/auth/auth_test_support.h)
    target_include_directories(tst_auth_${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/platform/cloud/tests)
    target_link_libraries(tst_auth_${name} PRIVATE app cloud_test_fixture corvane_preferences
      Qt6::Core Qt6::Gui Qt6::Qml Qt6::Quick Qt6::QuickControls2 Qt6::Test QCoro6::Core)
    set_target_properties(tst_auth_${name} PROPERTIES BUILD_RPATH "${VORBEL_BUNDLE_DIR};${VORBEL_DATA_DIR}")
    add_dependencies(tst_auth_${name} corvane_test_app)
    add_test(NAME auth_${name} COMMAND tst_auth_${name})
    set_tests_properties(auth_${name} PROPERTIES TIMEOUT 300)
  endfunction()

  auth_test(auth_screen)
  auth_test(account_screen)
  set_tests_properties(auth_auth_screen auth_account_screen PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
  # Under xvfb-run with the xcb platform (software rendering drops what Material draws); skips elsewhere.
  auth_test(screens)
  target_compile_definitions(tst_auth_screens PRIVATE VORBEL_ASSETS_DIR="${VORBEL_ASSETS_DIR}")
endif()
