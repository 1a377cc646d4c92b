# The Windows half of the hotkeys, part of the program: the frame's tables
# over the accelerator resources and the registry, the system hot keys, the
# keyboard hook library (loaded at run time) and the shortcut editor.
if(TARGET OrvelStudio)
  target_sources(OrvelStudio PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/accelerator_table_win.cpp
    ${CMAKE_CURRENT_LIST_DIR}/global_key_hook_win.cpp
    ${CMAKE_CURRENT_LIST_DIR}/key_names_win.cpp
    ${CMAKE_CURRENT_LIST_DIR}/frame_hotkeys_win.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shortcut_dialogs_win.cpp)
  target_link_libraries(OrvelStudio PRIVATE orvel_hotkey_tables comctl32)
endif()

# The keyboard hook library goes beside the program, where it loads it from.
if(TARGET OrvelStudio AND EXISTS ${PROJECT_SOURCE_DIR}/keyhook/CMakeLists.txt)
  add_dependencies(OrvelStudio globalkeyhook)
endif()
