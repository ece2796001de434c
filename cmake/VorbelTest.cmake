# QtTest's folders for QFINDTESTDATA are absolute: they made every test's compile command, and the code of
# each QTEST_MAIN, differ from one clone to the next, so that another clone's build missed the cache. No
# test looks for its data through them.
get_target_property(qt_test_definitions Qt6::Test INTERFACE_COMPILE_DEFINITIONS)
list(FILTER qt_test_definitions EXCLUDE REGEX "^QT_TESTCASE_(BUILD|SOURCE)DIR=")
set_target_properties(Qt6::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${qt_test_definitions}")

# vorbel_add_test(<name> SOURCES <files>... [LIBS <targets>...] [INCLUDES <dirs>...] [DEFINES <defs>...]
#                 [DEPENDS <targets>...] [ARGS <args>...] [ENVIRONMENT <VAR=value>...] [TIMEOUT <s>]
#                 [DISPLAY] [KEYRING] [NO_RUN])
# Builds the test program tst_<name> and registers the CTest test <name>. The program sees the folder it is
# declared in, links QtTest and finds the bundle's libraries at run time. Tests run on the offscreen platform
# unless DISPLAY says they draw: each of those on an X server of its own (cmake/x_server.sh), so that no
# test beside it covers its window or moves its pointer. KEYRING runs the test on a D-Bus session of its
# own with an unlocked keyring of its own (cmake/keyring_session.sh).
# NO_RUN builds the program without registering a test, for the test's own helpers.
# vorbel_relative_to_build(<variable> <path>): <path> (a generator expression such as $<TARGET_FILE:...>
# may be given) relative to the build folder, for a test to find with corvane::testing::inBuildFolder
# (build_tree.h). The relative path is the same in every clone, so a compile command that carries it is too.
function(vorbel_relative_to_build variable path)
  set(${variable} "$<PATH:RELATIVE_PATH,${path},${CMAKE_BINARY_DIR}>" PARENT_SCOPE)
endfunction()

# vorbel_test_timeout(<test> <seconds>): the test's time, for CTest and for each of its test functions:
# QtTest ends a function after five minutes by default, which a long scenario on a loaded machine passes
# well inside its test's time. The function's limit comes a little earlier, so that QtTest's stack trace
# of where it hung reaches the log before CTest ends the test.
function(vorbel_test_timeout test seconds)
  math(EXPR function_ms "${seconds} * 950")
  set_property(TEST ${test} PROPERTY TIMEOUT ${seconds})
  set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT QTEST_FUNCTION_TIMEOUT=${function_ms})
endfunction()

set(VORBEL_KEYRING_SESSION ${CMAKE_CURRENT_LIST_DIR}/keyring_session.sh)
set(VORBEL_X_SERVER ${CMAKE_CURRENT_LIST_DIR}/x_server.sh)
function(vorbel_add_test name)
  cmake_parse_arguments(T "DISPLAY;KEYRING;NO_RUN" "TIMEOUT" "SOURCES;LIBS;INCLUDES;DEFINES;DEPENDS;ARGS;ENVIRONMENT"
                        ${ARGN})
  set(target tst_${name})
  qt_add_executable(${target} ${T_SOURCES})
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${T_INCLUDES})
  target_link_libraries(${target} PRIVATE Qt6::Core Qt6::Test corvane_build_tree ${T_LIBS})
  if(T_DEFINES)
    target_compile_definitions(${target} PRIVATE ${T_DEFINES})
  endif()
  set_target_properties(${target} PROPERTIES BUILD_RPATH "${VORBEL_BUNDLE_DIR};${VORBEL_DATA_DIR}")
  if(T_DEPENDS)
    add_dependencies(${target} ${T_DEPENDS})
  endif()
  if(T_NO_RUN)
    return()
  endif()
  set(launchers)
  if(T_KEYRING)
    list(APPEND launchers ${VORBEL_KEYRING_SESSION})
  endif()
  if(T_DISPLAY)
    list(APPEND launchers ${VORBEL_X_SERVER})
  endif()
  add_test(NAME ${name} COMMAND ${launchers} $<TARGET_FILE:${target}> ${T_ARGS})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set(environment ${T_ENVIRONMENT})
  if(NOT T_DISPLAY)
    list(PREPEND environment QT_QPA_PLATFORM=offscreen)
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}")
  vorbel_test_timeout(${name} ${T_TIMEOUT})
endfunction()
