# The Windows packages, made by `cpack` in the build folder:
#   Tarilon-<version>-win64-setup.exe  the installer (NSIS): the component
#       "installed", bin\ with the programs and Qt's DLLs and share\tarilon\
#       with the guide and the example lists, so the program keeps the user's
#       files in %LOCALAPPDATA%\tarilon (cmake/nsis/NSIS.template.in);
#   Tarilon-<version>-win64.zip  the portable folder: the component
#       "portable", everything in one folder, the files beside the program.
set(tarilon_examples
    ${PROJECT_SOURCE_DIR}/data/help.rtf
    ${PROJECT_SOURCE_DIR}/examples/istvzn_b.txt
    ${PROJECT_SOURCE_DIR}/examples/codes_b.txt
    ${PROJECT_SOURCE_DIR}/examples/istvzn_vb.txt
    ${PROJECT_SOURCE_DIR}/examples/codes_vb.txt)

install(TARGETS tarilon tarilon-cli RUNTIME DESTINATION bin COMPONENT installed)
tarilon_windows_install_runtime(DESTINATION bin COMPONENT installed)
install(FILES ${tarilon_examples} DESTINATION share/tarilon COMPONENT installed)

install(TARGETS tarilon tarilon-cli RUNTIME DESTINATION . COMPONENT portable)
tarilon_windows_install_runtime(DESTINATION . COMPONENT portable)
install(FILES ${tarilon_examples} DESTINATION . COMPONENT portable)

# licenses\ in both: each component's licence and where its source is.
include(${CMAKE_CURRENT_LIST_DIR}/windows_licenses.cmake)
if(TARILON_LICENSES_DIR)
  install(DIRECTORY ${TARILON_LICENSES_DIR}/ DESTINATION licenses COMPONENT installed)
  install(DIRECTORY ${TARILON_LICENSES_DIR}/ DESTINATION licenses COMPONENT portable)
endif()

# Every program and DLL of a package stripped of its symbols (CPACK_STRIP_FILES
# strips the targets only, not Qt's and the compiler's DLLs), then signed
# where a certificate is given (cmake/sign-windows.sh).
set(tarilon_sign ${CMAKE_CURRENT_LIST_DIR}/sign-windows.sh)
foreach(component installed portable)
  install(CODE "
    file(GLOB_RECURSE tarilon_binaries \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/*.dll\"
                                       \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/*.exe\")
    foreach(binary IN LISTS tarilon_binaries)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded \"\${binary}\" RESULT_VARIABLE status)
      if(status)
        message(FATAL_ERROR \"\${binary} could not be stripped\")
      endif()
    endforeach()
    if(tarilon_binaries)
      execute_process(COMMAND \"${tarilon_sign}\" \${tarilon_binaries} RESULT_VARIABLE status)
      if(status)
        message(FATAL_ERROR \"the programs could not be signed\")
      endif()
    endif()" COMPONENT ${component})
endforeach()

set(CPACK_PACKAGE_NAME Tarilon)
set(CPACK_PACKAGE_VENDOR "Тарилон")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Объявление на взнос наличными (ОКУД 0402001): заполнение и печать")
set(CPACK_PACKAGE_FILE_NAME Tarilon-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Тарилон")
set(CPACK_NSIS_DISPLAY_NAME "Тарилон")
set(CPACK_NSIS_PACKAGE_NAME "Тарилон")
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/data/icons/tarilon.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/data/icons/tarilon.ico)
set(CPACK_MONOLITHIC_INSTALL ON)
set(CPACK_GENERATOR NSIS ZIP)
# The installer's script of our own (Unicode, per user or per machine).
list(PREPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR}/nsis)
# The installer's licence page, its version resource, its signing and the
# address of its uninstall entry (TARILON_HOMEPAGE_URL, none when empty).
set(TARILON_HOMEPAGE_URL "" CACHE STRING "The program's web address for the list of programs (URLInfoAbout)")
set(TARILON_NSIS_LICENSE ${CMAKE_BINARY_DIR}/license.txt)
configure_file(${CMAKE_CURRENT_LIST_DIR}/nsis/license.txt.in ${TARILON_NSIS_LICENSE} @ONLY)
set(tarilon_patch ${PROJECT_VERSION_PATCH})
if(NOT tarilon_patch)
  set(tarilon_patch 0)
endif()
set(TARILON_VERSION_QUAD ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${tarilon_patch}.0)
# Each generator packs its own component under its own name.
set(TARILON_CPACK_BUILD_DIR ${CMAKE_BINARY_DIR})
configure_file(${CMAKE_CURRENT_LIST_DIR}/cpack_windows.cmake.in ${CMAKE_BINARY_DIR}/cpack_windows.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/cpack_windows.cmake)
include(CPack)
