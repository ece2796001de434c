# The settings holders: appearance (theme mode, named colour schemes, the app's own theme), interface
# language and weight unit, with the theme builder and its fonts.
target_sources(app PRIVATE
  theme/app_theme.h
  theme/color_schemes.h theme/color_schemes.cpp
  theme/theme_builder.h theme/theme_builder.cpp
  theme/theme_fonts.h theme/theme_fonts.cpp
  nextjs_app_theme.h nextjs_app_theme.cpp
  theme_provider.h theme_provider.cpp
  language_provider.h language_provider.cpp
  unit_provider.h unit_provider.cpp)
# The QML type registration includes the value type's header by its bare name.
target_include_directories(app PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/theme)

if(VORBEL_TESTS)
  function(settings_test name)
    qt_add_executable(tst_settings_${name} tests/settings/tst_${name}.cpp ${ARGN})
    target_include_directories(tst_settings_${name} PRIVATE
      ${CMAKE_CURRENT_SOURCE_DIR}
      ${CMAKE_CURRENT_SOURCE_DIR}/tests/settings
      ${PROJECT_SOURCE_DIR}/platform/common/include
      ${PROJECT_SOURCE_DIR}/platform/preferences/include
      ${PROJECT_SOURCE_DIR}/platform/channels/include
      ${PROJECT_SOURCE_DIR}/platform/clients/include
      ${PROJECT_SOURCE_DIR}/platform/engine/include)
    target_link_libraries(tst_settings_${name} PRIVATE app Qt6::Core Qt6::Gui Qt6::Qml Qt6::Test QCoro6::Core)
    add_test(NAME settings_${name} COMMAND tst_settings_${name})
    set_tests_properties(settings_${name} PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
  endfunction()

  settings_test(theme_provider)
  settings_test(theme_builder)
  settings_test(language_provider)
  # The locale channel's tests talk over the messenger of a real engine, created with an empty application.
  add_library(settings_engine_stub_app MODULE tests/settings/engine_stub_app.cpp)
  target_link_libraries(settings_engine_stub_app PRIVATE corvane_desktop)
  target_link_libraries(tst_settings_language_provider PRIVATE corvane_desktop)
  target_compile_definitions(tst_settings_language_provider PRIVATE
    ENGINE_STUB_APP="$<TARGET_FILE:settings_engine_stub_app>")
  add_dependencies(tst_settings_language_provider settings_engine_stub_app)
  settings_test(unit_provider)
  settings_test(qml)
endif()
