# OrvelVideoFilter.dll: the video filter as an in-process COM server.
add_library(OrvelVideoFilter SHARED
  ${CMAKE_CURRENT_LIST_DIR}/video_filter_win.cpp
  ${CMAKE_CURRENT_LIST_DIR}/snapshot_win.cpp
  ${CMAKE_CURRENT_LIST_DIR}/filter_dll_win.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OrvelVideoFilter.def
  ${CMAKE_CURRENT_LIST_DIR}/OrvelVideoFilter.rc)
set_target_properties(OrvelVideoFilter PROPERTIES PREFIX "" OUTPUT_NAME OrvelVideoFilter)
# The .def file names the exports undecorated; the fixup silences the
# linker's notes about matching them to the stdcall symbols.
target_link_options(OrvelVideoFilter PRIVATE -Wl,--enable-stdcall-fixup)
target_link_libraries(OrvelVideoFilter PRIVATE
  orvel_dshow_base orvel_transform gdiplus user32 gdi32 ole32 oleaut32 strmiids uuid)
