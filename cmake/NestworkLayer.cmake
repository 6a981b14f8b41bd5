# The layers of the tree, each a library target of its own, so that code depending the wrong
# way fails to link:
#
#   engine  <-  sdk  <-  template  <-  game, samples  <-  app
#
# nestwork_layer(<name> DEPENDS <layers...>) builds every .cpp below the calling folder into
# <name>_archive and gives the layer's public name <name> to an interface target that links
# that archive whole: template and game classes register their reflected types with a line
# next to each class (NESTWORK_REGISTER), in files nothing else may refer to, which a plain
# static link would drop.
#
# nestwork_layer_check(<target>) links <target> whole into a program of its own together with
# only what the layer may depend on, so a file that uses a symbol of a higher layer (a template
# file calling into the game) fails the build with an undefined reference in
# "<target>_layer_check". Which headers each layer may include is checked by the test suite
# (tests/layering).

function(nestwork_layer name)
  cmake_parse_arguments(LAYER "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name}_archive STATIC ${sources})
  target_link_libraries(${name}_archive PUBLIC ${LAYER_DEPENDS} PRIVATE nestwork_warnings)
  add_library(${name} INTERFACE)
  target_link_libraries(${name} INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${name}_archive>")
  nestwork_layer_check(${name}_archive)
endfunction()

function(nestwork_layer_check target)
  if(EMSCRIPTEN)
    return()  # the desktop build checks the layering; the browser build compiles the same sources
  endif()
  add_executable(${target}_layer_check ${NESTWORK_ROOT}/cmake/LayerCheck.cpp)
  target_link_libraries(${target}_layer_check PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${target}>")
endfunction()
