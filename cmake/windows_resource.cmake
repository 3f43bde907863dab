# The programs' Windows resources: the icon, the version (product, file
# version, copyright, from the project version) and the application manifest
# (DPI-aware per monitor, Windows 10 and 11, no elevation, the common
# controls of visual styles). tarilon_windows_resource(target [FILE name]
# [DESCRIPTION text]) compiles them into the target; FILE is the program's
# file name (default: the target's name with .exe), DESCRIPTION its
# description, Cyrillic as \x escapes of UTF-16 (default: the window
# program's).
function(tarilon_windows_resource target)
  cmake_parse_arguments(ARG "" "FILE;DESCRIPTION" "" ${ARGN})
  set(TARILON_ICON_FILE ${PROJECT_SOURCE_DIR}/data/icons/tarilon.ico)
  set(TARILON_VERSION_PATCH ${PROJECT_VERSION_PATCH})
  if(NOT TARILON_VERSION_PATCH)
    set(TARILON_VERSION_PATCH 0)
  endif()
  set(TARILON_FILE_NAME ${ARG_FILE})
  if(NOT TARILON_FILE_NAME)
    set(TARILON_FILE_NAME ${target}.exe)
  endif()
  get_filename_component(TARILON_INTERNAL_NAME ${TARILON_FILE_NAME} NAME_WE)
  set(TARILON_FILE_DESCRIPTION "${ARG_DESCRIPTION}")
  if(NOT TARILON_FILE_DESCRIPTION)
    # Тарилон: объявление на взнос наличными
    set(TARILON_FILE_DESCRIPTION
        "\\x0422\\x0430\\x0440\\x0438\\x043B\\x043E\\x043D: \\x043E\\x0431\\x044A\\x044F\\x0432\\x043B\\x0435\\x043D\\x0438\\x0435 \\x043D\\x0430 \\x0432\\x0437\\x043D\\x043E\\x0441 \\x043D\\x0430\\x043B\\x0438\\x0447\\x043D\\x044B\\x043C\\x0438")
  endif()
  set(manifest ${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest)
  configure_file(${PROJECT_SOURCE_DIR}/src/app/tarilon.manifest.in ${manifest} @ONLY)
  set(TARILON_MANIFEST_FILE ${manifest})
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/src/app/tarilon.rc.in ${rc} @ONLY)
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${manifest};${TARILON_ICON_FILE}")
  target_sources(${target} PRIVATE ${rc})
endfunction()
