# Build-time resources: the translation tables are merged from per-area fragments
# (resources/locales/<code>/*.json) into one table per language, and the icon set and the font
# are gathered from the npm packages by cmake/Icons.cmake and cmake/Fonts.cmake.

set(HALIX_LANGUAGES fr en de es nl it)
set(HALIX_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
include(${CMAKE_SOURCE_DIR}/cmake/BundleFiles.cmake)

add_executable(halix-merge-json ${CMAKE_SOURCE_DIR}/tools/build/MergeJson.cpp)
target_link_libraries(halix-merge-json PRIVATE nlohmann_json::nlohmann_json)

# Our own drawings, kept as SVG and rendered to PNG at build.
add_executable(halix-render-svg ${CMAKE_SOURCE_DIR}/tools/build/RenderSvg.cpp)
target_link_libraries(halix-render-svg PRIVATE Qt6::Gui Qt6::Svg)

# Adds the generated resources to a target (called once, for halix_core).
function(halix_add_resources target)
  set(HALIX_LOCALE_FILES)
  foreach(code IN LISTS HALIX_LANGUAGES)
    file(GLOB fragments CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/locales/${code}/*.json)
    list(SORT fragments)
    set(out ${HALIX_GENERATED_DIR}/resources/locales/${code}.json)
    add_custom_command(
      OUTPUT ${out}
      COMMAND halix-merge-json ${out} ${fragments}
      DEPENDS halix-merge-json ${fragments}
      COMMENT "Merging ${code} translations"
      VERBATIM)
    list(APPEND HALIX_LOCALE_FILES ${out})
  endforeach()
  set_source_files_properties(${HALIX_LOCALE_FILES} PROPERTIES GENERATED TRUE)
  set(avatar ${HALIX_GENERATED_DIR}/resources/human_velmira_left.png)
  add_custom_command(
    OUTPUT ${avatar}
    COMMAND halix-render-svg ${CMAKE_SOURCE_DIR}/resources/images/human_velmira_left.svg ${avatar} 144
    DEPENDS halix-render-svg ${CMAKE_SOURCE_DIR}/resources/images/human_velmira_left.svg
    COMMENT "Rendering the assistant's avatar"
    VERBATIM)
  set_source_files_properties(${avatar} PROPERTIES GENERATED TRUE)
  qt_add_resources(${target} "halix_images"
    PREFIX "/"
    BASE ${HALIX_GENERATED_DIR}
    FILES ${avatar})
  qt_add_resources(${target} "halix_locales"
    PREFIX "/"
    BASE ${HALIX_GENERATED_DIR}
    FILES ${HALIX_LOCALE_FILES})
  if(EXISTS ${CMAKE_SOURCE_DIR}/cmake/Icons.cmake)
    include(${CMAKE_SOURCE_DIR}/cmake/Icons.cmake)
    halix_add_icons(${target})
  endif()
  include(${CMAKE_SOURCE_DIR}/cmake/Fonts.cmake)
  halix_add_fonts(${target})
endfunction()
