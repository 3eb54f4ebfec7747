target_sources(ferrowind_media PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FfmpegEncoderLookup.h
  ${CMAKE_CURRENT_LIST_DIR}/FfmpegEncoderLookup.cpp)
