# The layers of src/ as libraries: each links only the layers it may use, and the same table
# decides which folders its sources may include (tests/layers checks every #include against it),
# so a forbidden include fails ctest, and a forbidden call fails the link.
#
#   boardmime_layer(NAME [SOURCES extra...] [EXCLUDE file...] [USES layer...] [LIBRARIES lib...])
#
# NAME is the folder's name under src/; USES names the layers below it that it may include and
# link: only those, not what they use in turn, so a front end that uses the commands cannot
# reach past them into the files. BOARDMIME_LAYER_TABLE collects "folder:allowed,folders" entries for the include check.
set(BOARDMIME_LAYER_TABLE "" CACHE INTERNAL "")

function(boardmime_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 LAYER "" "" "SOURCES;EXCLUDE;USES;LIBRARIES")
  file(GLOB sources CONFIGURE_DEPENDS ${BOARDMIME_ROOT}/src/${name}/*.cpp ${BOARDMIME_ROOT}/src/${name}/*.h)
  list(REMOVE_ITEM sources ${LAYER_EXCLUDE})
  add_library(boardmime_${name} STATIC ${sources} ${LAYER_SOURCES})
  target_include_directories(boardmime_${name} PUBLIC ${BOARDMIME_ROOT}/src)
  set(allowed ${name})
  foreach(used IN LISTS LAYER_USES)
    if(NOT TARGET boardmime_${used})
      message(FATAL_ERROR "The ${name} layer uses ${used}, which is not declared before it")
    endif()
    target_link_libraries(boardmime_${name} PUBLIC boardmime_${used})
    list(APPEND allowed ${used})
  endforeach()
  if(LAYER_LIBRARIES)
    target_link_libraries(boardmime_${name} ${LAYER_LIBRARIES})
  endif()
  string(REPLACE ";" "," allowed_text "${allowed}")
  set(table ${BOARDMIME_LAYER_TABLE} "${name}:${allowed_text}")
  set(BOARDMIME_LAYER_TABLE "${table}" CACHE INTERNAL "")
endfunction()
