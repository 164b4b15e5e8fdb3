# Bundles the theme's font, Nunito, from its npm package: the faces the console draws (regular and
# bold, each its own face) and the font's licence beside them. A build without them stops here,
# so the console never draws its texts in a substitute.

set(HALIX_FONT_PACKAGE ${CMAKE_SOURCE_DIR}/resources/node_modules/@expo-google-fonts/nunito)
set(HALIX_FONT_FACES 400Regular 700Bold)

function(halix_add_fonts target)
  set(files)
  foreach(face IN LISTS HALIX_FONT_FACES)
    list(APPEND files "${HALIX_FONT_PACKAGE}/${face}/Nunito_${face}.ttf" "resources/fonts/Nunito-${face}.ttf")
  endforeach()
  list(APPEND files "${HALIX_FONT_PACKAGE}/LICENSE_FONT" "resources/fonts/OFL.txt")

  set(outputs)
  while(files)
    list(POP_FRONT files source alias)
    if(NOT EXISTS ${source})
      message(FATAL_ERROR "The font file ${source} for ${alias} is missing: run scripts/setup, which "
                          "installs the pinned font package of resources/package.json")
    endif()
    set(out ${HALIX_GENERATED_DIR}/${alias})
    add_custom_command(
      OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E copy ${source} ${out}
      DEPENDS ${source}
      VERBATIM)
    list(APPEND outputs ${out})
  endwhile()
  set_source_files_properties(${outputs} PROPERTIES GENERATED TRUE)
  qt_add_resources(${target} "halix_fonts"
    PREFIX "/"
    BASE ${HALIX_GENERATED_DIR}
    FILES ${outputs})
endfunction()
