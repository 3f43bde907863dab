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

set(CPACK_PACKAGE_NAME Tarilon)
set(CPACK_PACKAGE_VENDOR "Тарилон")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Объявление на взнос наличными (ОКУД 0402001): заполнение и печать")
set(CPACK_PACKAGE_FILE_NAME Tarilon-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Тарилон")
set(CPACK_NSIS_DISPLAY_NAME "Тарилон")
set(CPACK_NSIS_PACKAGE_NAME "Тарилон")
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/data/icons/tarilon.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/data/icons/tarilon.ico)
set(CPACK_STRIP_FILES ON)
set(CPACK_MONOLITHIC_INSTALL ON)
set(CPACK_GENERATOR NSIS ZIP)
# The installer's script of our own (Unicode, per user or per machine).
list(PREPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR}/nsis)
# Each generator packs its own component under its own name.
set(TARILON_CPACK_BUILD_DIR ${CMAKE_BINARY_DIR})
configure_file(${CMAKE_CURRENT_LIST_DIR}/cpack_windows.cmake.in ${CMAKE_BINARY_DIR}/cpack_windows.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/cpack_windows.cmake)
include(CPack)
