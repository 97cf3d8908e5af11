# The program's icon at every hicolor size, rasterised at build time from the one drawing,
# packaging/icon/boardmime.svg. Included from the top folder, so that the window program can
# build the same pictures into itself as its own icon.
find_program(BOARDMIME_RSVG_CONVERT rsvg-convert REQUIRED)
set(BOARDMIME_ICON_SVG ${CMAKE_CURRENT_SOURCE_DIR}/packaging/icon/boardmime.svg)
set(BOARDMIME_ICON_FOLDER ${CMAKE_CURRENT_BINARY_DIR}/icons)
set(BOARDMIME_ICON_SIZES 16 24 32 48 64 128 256)
set(BOARDMIME_ICON_FILES)
foreach(side IN LISTS BOARDMIME_ICON_SIZES)
  set(png ${BOARDMIME_ICON_FOLDER}/${side}x${side}/apps/boardmime.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${BOARDMIME_ICON_FOLDER}/${side}x${side}/apps
    COMMAND ${BOARDMIME_RSVG_CONVERT} --width ${side} --height ${side} --output ${png} ${BOARDMIME_ICON_SVG}
    DEPENDS ${BOARDMIME_ICON_SVG}
    COMMENT "Drawing the ${side}x${side} icon")
  list(APPEND BOARDMIME_ICON_FILES ${png})
endforeach()
add_custom_target(boardmime_icons ALL DEPENDS ${BOARDMIME_ICON_FILES})
