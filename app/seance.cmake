# The workout: records, vocabulary, the engine SeanceProvider with its drafts, the saved workout document
# and the home screen.
target_sources(app PRIVATE
  exercise_model.h exercise_model.cpp
  cardio_model.h cardio_model.cpp
  muscle_groups.h muscle_groups.cpp
  seance_provider_phase.h seance_provider_phase.cpp
  seance_provider.h seance_provider.cpp seance_provider_draft.cpp seance_provider_trace.h
  seance_document.h seance_document.cpp
  home_page.h home_page.cpp)
qt_target_qml_sources(app QML_FILES qml/HomePage.qml)

if(VORBEL_TESTS)
  # Tests link the application library alone (its symbols are visible) and see the platform headers.
  function(seance_test name)
    qt_add_executable(tst_seance_${name} tests/seance/tst_${name}.cpp ${ARGN})
    target_include_directories(tst_seance_${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests/seance)
    target_compile_definitions(tst_seance_${name} PRIVATE SEANCE_ASSETS_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
    target_link_libraries(tst_seance_${name} PRIVATE app Qt6::Core Qt6::Qml Qt6::Quick Qt6::Test QCoro6::Core)
    add_test(NAME seance_${name} COMMAND tst_seance_${name})
    set_tests_properties(seance_${name} PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
  endfunction()

  seance_test(records)
  seance_test(muscle_groups)
  # A writer of drafts killed again and again in the middle of its saves.
  qt_add_executable(seance_draft_writer tests/seance/draft_writer.cpp)
  target_include_directories(seance_draft_writer PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests/seance)
  target_link_libraries(seance_draft_writer PRIVATE app Qt6::Core Qt6::Qml Qt6::Test QCoro6::Core)
  seance_test(draft_kill)
  target_compile_definitions(tst_seance_draft_kill PRIVATE SEANCE_DRAFT_WRITER="$<TARGET_FILE:seance_draft_writer>")
  add_dependencies(tst_seance_draft_kill seance_draft_writer)

  # The engine's tests run over the cloud plug-ins and a temporary embedded store.
  if(TARGET cloud_test_fixture)
    foreach(name editing draft document home_page home_screen)
      seance_test(${name} tests/seance/seance_test_support.h)
      target_include_directories(tst_seance_${name} PRIVATE ${PROJECT_SOURCE_DIR}/platform/cloud/tests)
      target_link_libraries(tst_seance_${name} PRIVATE cloud_test_fixture)
      set_tests_properties(seance_${name} PROPERTIES TIMEOUT 300)
    endforeach()
  endif()
endif()

# The cost of a draft save beside an atomic file replace (prints figures; not a test).
if(VORBEL_BENCHMARKS AND TARGET cloud_test_fixture)
  qt_add_executable(bench_draft_save benchmarks/draft_save_benchmark.cpp)
  target_include_directories(bench_draft_save PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests/seance
    ${PROJECT_SOURCE_DIR}/platform/cloud/tests)
  target_link_libraries(bench_draft_save PRIVATE app cloud_test_fixture Qt6::Gui Qt6::Qml Qt6::Test QCoro6::Core)
endif()
