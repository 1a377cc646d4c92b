# Tests of the video filter library under Wine. They create the filter by
# its CLSID, so they need the DLL registered in the build's prefix.
orvel_register_com_server(OrvelVideoFilter)

# The source and sink around the filter come from the DirectShow base's
# tests (tests/framework/dshow/); the snapshot tests read the clipboard from
# a second process.
add_executable(dshow_test_clipboard_reader
  ${CMAKE_CURRENT_LIST_DIR}/dshow_test_clipboard_reader_win.cpp)

orvel_add_gtest(orvel_video_filter_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/video_filter_com_win_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/video_filter_media_types_win_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/video_filter_graph_win_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/video_filter_snapshot_win_test.cpp
  LIBS orvel_dshow_test_filters orvel_transform gdiplus user32 advapi32 ole32 oleaut32 strmiids uuid
  PROPERTIES FIXTURES_REQUIRED ${ORVEL_COM_SERVERS})
add_dependencies(orvel_video_filter_tests OrvelVideoFilter dshow_test_clipboard_reader)

# The regsvr32 round trip unregisters the filter for a moment, so it runs
# as the fixture's clean-up, after every test that needs the registration
# (in any folder), and registers the filter again before it ends.
orvel_add_gtest(orvel_video_filter_registration_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/video_filter_registration_win_test.cpp
  LIBS orvel_dshow_test_filters advapi32 ole32 strmiids uuid
  PROPERTIES FIXTURES_CLEANUP ${ORVEL_COM_SERVERS})
add_dependencies(orvel_video_filter_registration_tests OrvelVideoFilter)
