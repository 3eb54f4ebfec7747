# The wait window's animation, made by scripts/make-load-gif.sh.
if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/Load.gif)
  configure_file(${CMAKE_CURRENT_SOURCE_DIR}/Load.gif ${FERROWIND_APP_DIR}/Load.gif COPYONLY)
endif()
