# The licences of what the Windows packages carry, made at configure time into
# ${CMAKE_BINARY_DIR}/licenses: the program's own (MIT), Qt's with every
# library Qt bundles (Debian's copyright file of qt6-base), the GCC runtime's
# (GPL-3.0 with the runtime library exception), winpthreads' and SQLite's,
# the GPL and LGPL texts they refer to, and README.txt naming each component,
# its licence and its source package. The texts come from the Debian packages
# the cross build is made with; without them (a build on Windows) no folder
# is made and TARILON_LICENSES_DIR is empty.
set(TARILON_LICENSES_DIR "")
set(tarilon_license_files
  "qt6-base-dev|/usr/share/doc/libqt6core6/copyright|Qt.txt"
  "gcc-mingw-w64-x86-64-posix-runtime|/usr/share/doc/gcc-mingw-w64-base/copyright|GCC-runtime.txt"
  "mingw-w64-common|/usr/share/doc/mingw-w64-common/copyright|winpthreads.txt"
  "libsqlite3-dev|/usr/share/doc/libsqlite3-0/copyright|SQLite.txt")
set(tarilon_common_licenses LGPL-3 GPL-3 GPL-2)
find_program(TARILON_DPKG_QUERY dpkg-query)

set(tarilon_licenses_complete ON)
foreach(entry IN LISTS tarilon_license_files)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 1 file)
  if(NOT EXISTS ${file})
    set(tarilon_licenses_complete OFF)
  endif()
endforeach()
foreach(name IN LISTS tarilon_common_licenses)
  if(NOT EXISTS /usr/share/common-licenses/${name})
    set(tarilon_licenses_complete OFF)
  endif()
endforeach()
if(NOT tarilon_licenses_complete OR NOT TARILON_DPKG_QUERY)
  message(WARNING "The licence texts of Debian's packages are missing: the Windows packages get no licenses folder")
  return()
endif()

set(out ${CMAKE_BINARY_DIR}/licenses)
file(REMOVE_RECURSE ${out})
file(MAKE_DIRECTORY ${out})
# The source package and version each part was built from.
function(tarilon_source_of package out_var)
  execute_process(COMMAND ${TARILON_DPKG_QUERY} -W "-f=\${source:Package} \${source:Version}" ${package}
                  OUTPUT_VARIABLE source RESULT_VARIABLE status OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(status)
    message(FATAL_ERROR "dpkg-query knows no ${package}")
  endif()
  set(${out_var} "${source}" PARENT_SCOPE)
endfunction()
foreach(entry IN LISTS tarilon_license_files)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 package)
  list(GET entry 1 file)
  list(GET entry 2 name)
  configure_file(${file} ${out}/${name} COPYONLY)
  tarilon_source_of(${package} source)
  string(REPLACE " " ";" source "${source}")
  list(GET source 0 source_package)
  list(GET source 1 source_version)
  string(REPLACE "-" "_" key "${name}")
  string(REPLACE "." "_" key "${key}")
  set(TARILON_SOURCE_${key} "${source_package} ${source_version}")
  set(TARILON_SNAPSHOT_${key} "https://snapshot.debian.org/package/${source_package}/${source_version}/")
endforeach()
foreach(name IN LISTS tarilon_common_licenses)
  configure_file(/usr/share/common-licenses/${name} ${out}/${name}.txt COPYONLY)
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${out}/Tarilon.txt COPYONLY)
set(TARILON_QT_VERSION ${Qt6Core_VERSION})
configure_file(${CMAKE_CURRENT_LIST_DIR}/licenses-README.txt.in ${out}/README.txt @ONLY NEWLINE_STYLE CRLF)
set(TARILON_LICENSES_DIR ${out})
