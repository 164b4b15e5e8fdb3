# A tree without the font package: the configuration stops and names the missing face, instead
# of a build whose texts are drawn in a substitute. Run with -DROOT=<a folder without packages>.
cmake_minimum_required(VERSION 3.25)
set(CMAKE_SOURCE_DIR ${ROOT})
set(HALIX_GENERATED_DIR ${ROOT}/generated)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/BundleFiles.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/Fonts.cmake)
halix_add_fonts(halix_core)
message(FATAL_ERROR "the fonts were bundled without their files")
