# The layers below the front ends, each linking only those below it (docs/architecture.md has the
# table). Included by the project and by the fuzz build (fuzz/CMakeLists.txt), which builds the
# same layers with its own compiler and flags.
get_filename_component(BOARDMIME_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
include(${CMAKE_CURRENT_LIST_DIR}/layers.cmake)

find_package(PkgConfig REQUIRED)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
# PNG compression (docs/performance.md says why this library).
pkg_check_modules(LIBDEFLATE REQUIRED IMPORTED_TARGET libdeflate)
# PNG decoding for boardmime-read: any PNG another tool may write, so a well-kept library.
pkg_check_modules(LIBPNG REQUIRED IMPORTED_TARGET libpng)

add_subdirectory(${BOARDMIME_ROOT}/src/assets ${CMAKE_BINARY_DIR}/src/assets)

boardmime_layer(picture LIBRARIES PUBLIC PkgConfig::FREETYPE PkgConfig::FONTCONFIG PRIVATE PkgConfig::LIBDEFLATE PkgConfig::LIBPNG)
boardmime_layer(assets USES picture EXCLUDE ${BOARDMIME_ROOT}/src/assets/generate_assets.cpp
                LIBRARIES PRIVATE boardmime_embedded_assets)
boardmime_layer(board USES assets picture)
boardmime_layer(files USES picture)
boardmime_layer(positions USES board picture)
boardmime_layer(commands USES positions files board assets picture)
# Every layer below the front ends, for the tests, the benchmarks and the asset generator.
add_library(boardmime_core INTERFACE)
target_link_libraries(boardmime_core INTERFACE boardmime_commands)
