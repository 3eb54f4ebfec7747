target_sources(ferrowind_media PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CompletionSound.cpp ${CMAKE_CURRENT_LIST_DIR}/CompletionSound.h)
