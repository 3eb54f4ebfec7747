# bench_tasklist: painting the task list with 10 and with 10,000 items.
if(TARGET ferrowind_app AND TARGET benchmark::benchmark)
  add_executable(bench_tasklist ${CMAKE_CURRENT_LIST_DIR}/tasklist_bench.cpp)
  target_link_libraries(bench_tasklist PRIVATE ferrowind_app benchmark::benchmark)
  set_target_properties(bench_tasklist PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endif()
