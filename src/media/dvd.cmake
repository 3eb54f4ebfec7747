target_sources(ferrowind_media PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DVDPlugIn.cpp ${CMAKE_CURRENT_LIST_DIR}/DVDPlugIn.h
  ${CMAKE_CURRENT_LIST_DIR}/OpticalDrives.cpp ${CMAKE_CURRENT_LIST_DIR}/OpticalDrives.h)
