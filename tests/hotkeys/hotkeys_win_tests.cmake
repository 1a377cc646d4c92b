# The default tables and texts as the program's resources hold them.
orvel_add_gtest(hotkey_resources_win_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/hotkey_resources_win_test.cpp
  LIBS orvel_hotkey_tables orvel_framework)
target_sources(hotkey_resources_win_tests PRIVATE $<TARGET_OBJECTS:orvel_resources>)

# The real program's hotkeys, driven with keystrokes and mouse clicks from
# this process (it takes the program lock).
orvel_add_gtest(hotkeys_program_win_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/hotkeys_program_win_test.cpp
  LIBS orvel_program_driver orvel_stand_in_registry orvel_hotkey_tables comctl32
  PROPERTIES ${ORVEL_PROGRAM_LOCK}
             FIXTURES_REQUIRED ${ORVEL_COM_SERVERS})
add_dependencies(hotkeys_program_win_tests OrvelStudio)
