# bench_probe: the in-process prober against one ffprobe process per clip.
if(TARGET ferrowind_media AND TARGET benchmark::benchmark)
  add_executable(bench_probe ${CMAKE_CURRENT_LIST_DIR}/probe_bench.cpp)
  target_link_libraries(bench_probe PRIVATE ferrowind_media benchmark::benchmark)
  set_target_properties(bench_probe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endif()
