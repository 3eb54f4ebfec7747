target_sources(ferrowind_media PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/OptionWords.h ${CMAKE_CURRENT_LIST_DIR}/OptionWords.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EncoderEvents.h
  ${CMAKE_CURRENT_LIST_DIR}/EncoderPlan.h ${CMAKE_CURRENT_LIST_DIR}/EncoderPlan.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EncoderLibav.h ${CMAKE_CURRENT_LIST_DIR}/EncoderLibav.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EncoderProgress.h ${CMAKE_CURRENT_LIST_DIR}/EncoderProgress.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EncoderWorker.h ${CMAKE_CURRENT_LIST_DIR}/EncoderWorker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EncoderTaskRun.h ${CMAKE_CURRENT_LIST_DIR}/EncoderTaskRun.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TFFEncoder.h ${CMAKE_CURRENT_LIST_DIR}/TFFEncoder.cpp)
