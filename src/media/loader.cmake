target_sources(ferrowind_media PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/MediaLoader.cpp ${CMAKE_CURRENT_LIST_DIR}/MediaLoader.h
  ${CMAKE_CURRENT_LIST_DIR}/PlayerEngine.cpp ${CMAKE_CURRENT_LIST_DIR}/PlayerEngine.h)
