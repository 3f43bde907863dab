# Link lines of the benchmarks that need more than the text library.
if(TARGET bench_layout)
  target_link_libraries(bench_layout PRIVATE tarilon_document)
endif()
if(TARGET bench_render)
  target_link_libraries(bench_render PRIVATE tarilon_render tarilon_document)
endif()
target_link_libraries(bench_entry PRIVATE tarilon_app)

# The start-up benchmark starts two small programs of its own.
if(TARGET tarilon_ui)
  add_executable(startup_bare ${CMAKE_CURRENT_SOURCE_DIR}/startup/startup_bare.cpp)
  target_link_libraries(startup_bare PRIVATE Qt6::Widgets)
  tarilon_warnings(startup_bare)
  add_executable(startup_tarilon ${CMAKE_CURRENT_SOURCE_DIR}/startup/startup_tarilon.cpp)
  target_link_libraries(startup_tarilon PRIVATE tarilon_ui)
  tarilon_warnings(startup_tarilon)
  add_dependencies(bench_startup startup_bare startup_tarilon)
  target_compile_definitions(bench_startup PRIVATE
    TARILON_STARTUP_BARE="$<TARGET_FILE:startup_bare>"
    TARILON_STARTUP_PROGRAM="$<TARGET_FILE:startup_tarilon>"
    TARILON_EXAMPLES_DIR="${PROJECT_SOURCE_DIR}/examples")
endif()
if(TARGET bench_document)
  target_link_libraries(bench_document PRIVATE tarilon_render tarilon_document)
endif()
if(TARGET bench_help_document)
  target_link_libraries(bench_help_document PRIVATE tarilon_ui)
endif()
