# bench_encoder_speed: a hooked conversion against the same one without the hook.
if(TARGET ferrowind_media)
  add_executable(bench_encoder_speed ${CMAKE_CURRENT_LIST_DIR}/encoder_speed.cpp)
  target_link_libraries(bench_encoder_speed PRIVATE ferrowind_media)
  set_target_properties(bench_encoder_speed PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endif()
