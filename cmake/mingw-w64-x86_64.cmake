# Cross-compiling for 64-bit Windows with MinGW-w64 (posix threads), as Debian
# packages it; the programs built run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TARILON_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TARILON_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TARILON_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${TARILON_MINGW}-windres)

# The libraries Debian has no MinGW build of (SQLite, Qt) come from the prefix
# scripts/qt-windows makes; TARILON_WINDOWS_PREFIX names another one.
if(DEFINED ENV{TARILON_WINDOWS_PREFIX})
  set(TARILON_WINDOWS_PREFIX $ENV{TARILON_WINDOWS_PREFIX})
elseif(NOT TARILON_WINDOWS_PREFIX)
  set(TARILON_WINDOWS_PREFIX /var/cache/tarilon/qt-windows)
endif()
file(REAL_PATH ${TARILON_WINDOWS_PREFIX} TARILON_WINDOWS_PREFIX)

set(CMAKE_FIND_ROOT_PATH ${TARILON_WINDOWS_PREFIX} /usr/${TARILON_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Static: the programs need no MinGW runtime DLLs beside them. With Qt's DLLs
# (TARILON_SHARED_RUNTIME) the C++ runtime is one DLL that they and the
# programs share.
if(NOT TARILON_SHARED_RUNTIME)
  set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
endif()

# Every program built here, a test's listing of its cases too, runs through
# Wine with a prefix of this build tree's own.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh ${CMAKE_BINARY_DIR}/wine)
