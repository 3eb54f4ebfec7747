# Each source folder builds one static library of one layer. Layers, lowest
# first: core (QtCore only), media (FFmpeg, libmpv, libdvdread, Qt Network),
# windows (Qt Widgets). A library may depend on libraries of its own layer or
# below; anything else stops the configuration. Media libraries serve the
# command line too, which runs without a display, so they link no widget
# module (QtGui's images and image writers work without one).
#
# A folder's headers are reachable only through its library: the include path
# it exports holds one link named after the folder (src/media/probe is seen as
# "media/probe/..."), so a file that includes a header of a folder its library
# does not depend on fails to compile.

set(FERROWIND_LAYERS core media windows)

function(ferrowind_layer_rank layer out)
  list(FIND FERROWIND_LAYERS "${layer}" rank)
  if(rank LESS 0)
    message(FATAL_ERROR "Unknown layer '${layer}' (expected one of: ${FERROWIND_LAYERS})")
  endif()
  set(${out} ${rank} PARENT_SCOPE)
endfunction()

# Makes <binary>/include/<target>/<folder> a link to the current source folder
# and returns the directory that holds it.
function(ferrowind_folder_include_root target out)
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  set(${out} ${root} PARENT_SCOPE)
endfunction()

# ferrowind_folder_library(<target> LAYER <layer> SOURCES ...
#                          [DEPENDS <our folder libraries>...] [LIBS <outside libraries>...])
function(ferrowind_folder_library target)
  cmake_parse_arguments(F "" "LAYER" "SOURCES;DEPENDS;LIBS" ${ARGN})
  ferrowind_layer_rank("${F_LAYER}" rank)
  foreach(dep ${F_DEPENDS})
    if(NOT TARGET ${dep})
      message(FATAL_ERROR "${target} depends on ${dep}, which is not declared yet (folders are added lowest layer first)")
    endif()
    get_target_property(dep_layer ${dep} FERROWIND_LAYER)
    if(NOT dep_layer)
      message(FATAL_ERROR "${target} depends on ${dep}, which is not a folder library")
    endif()
    ferrowind_layer_rank("${dep_layer}" dep_rank)
    if(dep_rank GREATER rank)
      message(FATAL_ERROR "Wrong-way dependency: ${target} (${F_LAYER}) on ${dep} (${dep_layer})")
    endif()
  endforeach()
  if(F_LAYER STREQUAL "core")
    foreach(lib ${F_LIBS})
      if(NOT lib STREQUAL "Qt6::Core")
        message(FATAL_ERROR "Core library ${target} may link QtCore only, not ${lib}")
      endif()
    endforeach()
  endif()
  if(F_LAYER STREQUAL "media")
    foreach(lib ${F_LIBS})
      if(lib MATCHES "^Qt6::(Widgets|OpenGLWidgets)$")
        message(FATAL_ERROR "Media library ${target} may not link the window module ${lib}")
      endif()
    endforeach()
  endif()
  add_library(${target} STATIC ${F_SOURCES})
  set_target_properties(${target} PROPERTIES FERROWIND_LAYER ${F_LAYER})
  ferrowind_folder_include_root(${target} root)
  target_include_directories(${target} PUBLIC ${root})
  target_link_libraries(${target} PUBLIC ${F_DEPENDS} ${F_LIBS})
endfunction()

# The exported include root of a folder library, for targets outside the
# layers (the DVD plug-in shares one plain header of the core).
function(ferrowind_headers_of target out)
  get_target_property(dirs ${target} INTERFACE_INCLUDE_DIRECTORIES)
  set(${out} ${dirs} PARENT_SCOPE)
endfunction()
