# Cross-compiling the whole program for 64-bit Windows: Qt's own toolchain
# file of the prefix scripts/qt-windows makes, which loads the MinGW-w64
# toolchain of cmake/mingw-w64-x86_64.cmake first. Qt and the C++ runtime are
# DLLs the build copies beside the programs.
set(TARILON_SHARED_RUNTIME ON)
if(DEFINED ENV{TARILON_WINDOWS_PREFIX})
  set(TARILON_WINDOWS_PREFIX $ENV{TARILON_WINDOWS_PREFIX})
elseif(NOT TARILON_WINDOWS_PREFIX)
  set(TARILON_WINDOWS_PREFIX /var/cache/tarilon/qt-windows)
endif()
set(qt_toolchain ${TARILON_WINDOWS_PREFIX}/lib/cmake/Qt6/qt.toolchain.cmake)
if(NOT EXISTS ${qt_toolchain})
  message(FATAL_ERROR "No Qt for Windows in ${TARILON_WINDOWS_PREFIX}: run scripts/qt-windows first")
endif()
set(QT_CHAINLOAD_TOOLCHAIN_FILE ${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64.cmake)
include(${qt_toolchain})
