# The window program's Windows resources (icon, version from the project
# version): tarilon_windows_resource(target) compiles them into the target.
function(tarilon_windows_resource target)
  set(TARILON_ICON_FILE ${PROJECT_SOURCE_DIR}/data/icons/tarilon.ico)
  set(TARILON_VERSION_PATCH ${PROJECT_VERSION_PATCH})
  if(NOT TARILON_VERSION_PATCH)
    set(TARILON_VERSION_PATCH 0)
  endif()
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/src/app/tarilon.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
endfunction()
