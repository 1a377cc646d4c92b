# orvel_add_version_resource(<target> <file name> <description> [DLL])
#
# Gives a deliverable (or a test executable that reads its own version) the
# version resource with the project's file version.
function(orvel_add_version_resource target filename description)
  set(ORVEL_VERSION_TARGET ${target})
  set(ORVEL_VERSION_FILENAME ${filename})
  set(ORVEL_VERSION_DESCRIPTION ${description})
  if("DLL" IN_LIST ARGN)
    set(ORVEL_VERSION_FILETYPE VFT_DLL)
  else()
    set(ORVEL_VERSION_FILETYPE VFT_APP)
  endif()
  set(out ${CMAKE_BINARY_DIR}/version/${target}_version.rc)
  configure_file(${PROJECT_SOURCE_DIR}/resources/version.rc.in ${out} @ONLY)
  target_sources(${target} PRIVATE ${out})
endfunction()
