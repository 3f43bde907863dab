# Installation and the Debian package: the two programs in bin, the guide and
# the example source lists in share/tarilon (copied into the user's data
# folder on first start when the program directory is not writable), the
# desktop entry and the icon. On Windows: cmake/packaging_windows.cmake.
if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/packaging_windows.cmake)
  return()
endif()

include(GNUInstallDirs)

set(TARILON_DATA_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/tarilon)

install(TARGETS tarilon tarilon-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/data/help.rtf
              ${PROJECT_SOURCE_DIR}/examples/istvzn_b.txt
              ${PROJECT_SOURCE_DIR}/examples/codes_b.txt
              ${PROJECT_SOURCE_DIR}/examples/istvzn_vb.txt
              ${PROJECT_SOURCE_DIR}/examples/codes_vb.txt
        DESTINATION ${TARILON_DATA_INSTALL_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/data/tarilon.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

set(icons ${PROJECT_SOURCE_DIR}/data/icons)
install(FILES ${icons}/tarilon.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES ${icons}/tarilon-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME tarilon.png)
endforeach()

set(CPACK_PACKAGE_NAME tarilon)
set(CPACK_PACKAGE_VENDOR "Тарилон")
set(CPACK_PACKAGE_CONTACT "Тарилон <tarilon@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Cash-deposit slip OKUD 0402001: fill in and print")
set(CPACK_PACKAGE_DESCRIPTION
    "Fills in and prints the Russian bank cash-deposit form OKUD 0402001 (объявление на взнос наличными)\n\
for the bookkeeper of a budget-funded organisation: two account kinds, up to four deposit sources,\n\
the total in figures and in Russian words, the bank requisites, a print preview.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The form's font: Liberation Serif stands in for Times New Roman with the same widths.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fontconfig")
# Qt's own dialogs and buttons in Russian.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_GENERATOR DEB)
include(CPack)
