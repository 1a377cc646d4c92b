# The default tables and texts as the program's resources hold them.
orvel_add_gtest(hotkey_resources_win_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/hotkey_resources_win_test.cpp
  LIBS orvel_hotkey_tables orvel_framework)
target_sources(hotkey_resources_win_tests PRIVATE $<TARGET_OBJECTS:orvel_resources>)

# The real program's hotkeys, driven with keystrokes and mouse clicks from
# this process. The input goes to whatever window is in front, so nothing
# else runs meanwhile (and the program lock is taken as by every test of the
# program).
orvel_add_gtest(hotkeys_program_win_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/hotkeys_program_win_test.cpp
  LIBS orvel_program_driver orvel_stand_in_registry orvel_hotkey_tables comctl32
  PROPERTIES ${ORVEL_PROGRAM_LOCK}
             RUN_SERIAL TRUE
             FIXTURES_REQUIRED ${ORVEL_COM_SERVERS})
add_dependencies(hotkeys_program_win_tests OrvelStudio)
