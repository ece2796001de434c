# Interface texts: the hand-written catalogues app_en.ts, app_es.ts and app_fr.ts, compiled by lrelease
# (ids are the message keys) and embedded in the library under :/i18n. The build never runs lupdate, so
# the .ts files are only changed by hand.
target_sources(app PRIVATE l10n/app_localizations.h l10n/app_localizations.cpp)
qt_add_translations(app
  TS_FILES l10n/app_en.ts l10n/app_es.ts l10n/app_fr.ts
  RESOURCE_PREFIX /i18n
  LRELEASE_OPTIONS -idbased -silent)

if(VORBEL_TESTS)
  qt_add_executable(tst_app_localizations l10n/tests/tst_app_localizations.cpp)
  target_include_directories(tst_app_localizations PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_definitions(tst_app_localizations PRIVATE
    L10N_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}/l10n")
  target_link_libraries(tst_app_localizations PRIVATE app Qt6::Core Qt6::Qml Qt6::Test)
  add_test(NAME app_localizations COMMAND tst_app_localizations)
endif()
