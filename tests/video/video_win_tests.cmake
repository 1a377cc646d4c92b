# The capture graph under Wine, against the registered demo camera and video filter.
# One case configures a stand-in camera of its own (and puts the default
# back).
orvel_add_gtest(video_graph_win_tests
  SOURCES video_graph_win_test.cpp
  LIBS orvel_video_win orvel_program_driver orvel_stand_in_registry ntdll
  PROPERTIES ${ORVEL_PROGRAM_LOCK}
             FIXTURES_REQUIRED ${ORVEL_COM_SERVERS}
             TIMEOUT 600)
add_dependencies(video_graph_win_tests OrvelDemoDevices)

# The real program's picture with the demo camera.
orvel_add_gtest(video_program_win_tests
  SOURCES video_program_win_test.cpp
  LIBS orvel_program_driver orvel_stand_in_registry
  PROPERTIES ${ORVEL_PROGRAM_LOCK}
             FIXTURES_REQUIRED ${ORVEL_COM_SERVERS})
add_dependencies(video_program_win_tests OrvelStudio)

# Our allocator-presenter on its own, against Direct3D 9.
orvel_add_gtest(allocator_presenter_win_tests
  SOURCES allocator_presenter_win_test.cpp
  LIBS orvel_video_win)

# The real program with Direct3D switched off for it.
orvel_add_gtest(video_without_direct3d_win_tests
  SOURCES video_without_direct3d_win_test.cpp
  LIBS orvel_program_driver orvel_stand_in_registry comctl32
  PROPERTIES ${ORVEL_PROGRAM_LOCK}
             FIXTURES_REQUIRED ${ORVEL_COM_SERVERS})
add_dependencies(video_without_direct3d_win_tests OrvelStudio)

# The choice of video source in the real program, with two stand-in devices
# (changes their configuration and the program's registry).
orvel_add_gtest(video_source_program_win_tests
  SOURCES video_source_program_win_test.cpp
  LIBS orvel_program_driver orvel_stand_in_registry
  PROPERTIES ${ORVEL_PROGRAM_LOCK}
             FIXTURES_REQUIRED ${ORVEL_COM_SERVERS})
add_dependencies(video_source_program_win_tests OrvelStudio)

# The camera pulled out of the running program and plugged in again
# (switches the demo camera's "Removed" value and puts it back).
orvel_add_gtest(video_unplug_program_win_tests
  SOURCES video_unplug_program_win_test.cpp
  LIBS orvel_program_driver orvel_stand_in_registry comctl32
  PROPERTIES ${ORVEL_PROGRAM_LOCK}
             FIXTURES_REQUIRED ${ORVEL_COM_SERVERS})
add_dependencies(video_unplug_program_win_tests OrvelStudio)

# The long run of scripts/soak (not a test of the test command): a thousand
# rebuilds of every kind, camera removals and preset loads, with what the
# process holds at the start and the end.
add_executable(video-soak video_soak_win.cpp)
target_link_libraries(video-soak PRIVATE orvel_video_win orvel_program_driver orvel_stand_in_registry psapi ntdll)
add_dependencies(video-soak OrvelStudio OrvelDemoDevices)
