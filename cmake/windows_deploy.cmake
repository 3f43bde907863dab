# The Qt programs on Windows with Qt as DLLs: Qt's DLLs, the C++ runtime of
# the compiler and the plugins Qt loads from beside the program
# (platforms\qwindows.dll, styles\qwindowsvistastyle.dll) are copied into the
# build's bin folder, so the programs and their tests start from there, and
# tarilon_windows_install_runtime(DESTINATION dir COMPONENT c) installs them.
get_target_property(tarilon_qt_type Qt6::Core TYPE)
if(NOT tarilon_qt_type STREQUAL "SHARED_LIBRARY")
  # A static Qt is inside the programs: nothing to deploy.
  function(tarilon_windows_install_runtime)
  endfunction()
  return()
endif()

set(tarilon_qt_dlls)
foreach(module Core Gui Widgets PrintSupport)
  list(APPEND tarilon_qt_dlls $<TARGET_FILE:Qt6::${module}>)
endforeach()

# The C++ runtime the compiler links the programs and Qt with.
set(tarilon_runtime_dlls)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
    message(FATAL_ERROR "${CMAKE_CXX_COMPILER} has no ${dll}")
  endif()
  list(APPEND tarilon_runtime_dlls ${path})
endforeach()

set(tarilon_platform_plugin $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin>)
set(tarilon_style_plugin $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin>)

set(bin ${CMAKE_BINARY_DIR}/bin)
add_custom_target(tarilon_windows_runtime ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${bin}/platforms ${bin}/styles
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${tarilon_qt_dlls} $<TARGET_FILE:Qt6::Test> ${tarilon_runtime_dlls} ${bin}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${tarilon_platform_plugin} ${bin}/platforms
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${tarilon_style_plugin} ${bin}/styles
  COMMENT "Qt's DLLs and the C++ runtime beside the programs"
  VERBATIM)

function(tarilon_windows_install_runtime)
  cmake_parse_arguments(ARG "" "DESTINATION;COMPONENT" "" ${ARGN})
  install(FILES ${tarilon_qt_dlls} ${tarilon_runtime_dlls} DESTINATION "${ARG_DESTINATION}" COMPONENT ${ARG_COMPONENT})
  install(FILES ${tarilon_platform_plugin} DESTINATION "${ARG_DESTINATION}/platforms" COMPONENT ${ARG_COMPONENT})
  install(FILES ${tarilon_style_plugin} DESTINATION "${ARG_DESTINATION}/styles" COMPONENT ${ARG_COMPONENT})
endfunction()
