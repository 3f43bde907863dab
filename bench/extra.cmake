# Benchmarks that need more than the text library.
if(TARGET bench_layout)
  target_link_libraries(bench_layout PRIVATE tarilon_document)
endif()
if(TARGET bench_render)
  target_link_libraries(bench_render PRIVATE tarilon_render tarilon_document)
endif()
