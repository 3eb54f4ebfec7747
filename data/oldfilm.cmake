# The old-film texture clip, made by scripts/make-oldfilm.sh.
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/oldfilm.dat ${FERROWIND_APP_DIR}/Data/oldfilm.dat COPYONLY)
