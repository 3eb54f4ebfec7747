# bench_effects: the frame effects against FFmpeg's filters on the same
# 1280x720 BGR frame.
if(TARGET benchmark::benchmark AND TARGET PkgConfig::LIBAV AND TARGET ferrowind_media)
  add_executable(bench_effects ${CMAKE_CURRENT_LIST_DIR}/effects_bench.cpp)
  target_link_libraries(bench_effects PRIVATE ferrowind_media benchmark::benchmark PkgConfig::LIBAV)
  target_compile_definitions(bench_effects PRIVATE FERROWIND_APP_DIR="${FERROWIND_APP_DIR}")
  set_target_properties(bench_effects PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endif()
