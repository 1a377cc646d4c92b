# Tests of globalkeyhook.dll under Wine.

# Helpers: a second process that calls the exports, and a focused window
# that reports the keys it receives (it does not link the library: the
# system maps it there for the hook).
add_executable(keyhook_test_peer ${CMAKE_CURRENT_LIST_DIR}/keyhook_test_peer_win.cpp)
target_link_libraries(keyhook_test_peer PRIVATE globalkeyhook user32)
add_executable(keyhook_test_focus_window ${CMAKE_CURRENT_LIST_DIR}/keyhook_test_focus_window_win.cpp)
target_link_libraries(keyhook_test_focus_window PRIVATE user32 gdi32)

# The shared state is one for the whole Wine session, as it will be for the
# program under test: these tests take the program's lock.
orvel_add_gtest(orvel_globalkeyhook_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/globalkeyhook_exports_win_test.cpp
  LIBS globalkeyhook orvel_program_driver user32
  PROPERTIES ${ORVEL_PROGRAM_LOCK})
add_dependencies(orvel_globalkeyhook_tests keyhook_test_peer)

# Keystrokes go to whichever window has the foreground, and the hook runs in
# every process that receives keyboard input: nothing else may run meanwhile.
orvel_add_gtest(orvel_globalkeyhook_keystroke_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/globalkeyhook_keystrokes_win_test.cpp
  LIBS globalkeyhook orvel_program_driver user32
  PROPERTIES RUN_SERIAL TRUE)
add_dependencies(orvel_globalkeyhook_keystroke_tests keyhook_test_focus_window)
