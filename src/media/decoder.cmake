target_sources(ferrowind_media PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AvErrorText.h
  ${CMAKE_CURRENT_LIST_DIR}/TFFDecoder.h
  ${CMAKE_CURRENT_LIST_DIR}/TFFDecoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MediaInfoText.h
  ${CMAKE_CURRENT_LIST_DIR}/MediaInfoText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RecentFacts.h
  ${CMAKE_CURRENT_LIST_DIR}/RecentFacts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PictureFile.h
  ${CMAKE_CURRENT_LIST_DIR}/PictureFile.cpp)
