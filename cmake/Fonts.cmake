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

  halix_bundle_files(${target} halix_fonts
    "run scripts/setup, which installs the pinned font package of resources/package.json" ${files})
endfunction()
