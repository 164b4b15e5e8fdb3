# Bundles the console's icons and the language flags from the npm artwork packages.
# The icon map is src/constants/IconTable.h and the flag codes come from
# src/models/LanguageTable.h: both are read here, so each list lives in one place.

set(HALIX_ICON_PACKAGE ${CMAKE_SOURCE_DIR}/resources/node_modules/@tabler/icons/icons/outline)
set(HALIX_FLAG_PACKAGE ${CMAKE_SOURCE_DIR}/resources/node_modules/flag-icons/flags/4x3)

function(halix_add_icons target)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/src/constants/IconTable.h ${CMAKE_SOURCE_DIR}/src/models/LanguageTable.h)

  set(artwork)
  file(STRINGS ${CMAKE_SOURCE_DIR}/src/constants/IconTable.h entries
    REGEX "^HALIX_ICON\\([a-z0-9_]+, \"[a-z0-9_]+\", \"[a-z0-9-]+\"\\)$")
  foreach(entry IN LISTS entries)
    string(REGEX REPLACE "^HALIX_ICON\\([a-z0-9_]+, \"([a-z0-9_]+)\", \"([a-z0-9-]+)\"\\)$" "\\1;\\2" parts "${entry}")
    list(GET parts 0 name)
    list(GET parts 1 source)
    string(REPLACE "_" "-" stem "${name}")
    list(APPEND artwork "${HALIX_ICON_PACKAGE}/${source}.svg" "resources/icons/${stem}.svg")
  endforeach()

  file(STRINGS ${CMAKE_SOURCE_DIR}/src/models/LanguageTable.h languages
    REGEX "^HALIX_LANGUAGE\\([A-Za-z_]+, \"[a-z]+\"\\)$")
  foreach(entry IN LISTS languages)
    string(REGEX REPLACE "^HALIX_LANGUAGE\\([A-Za-z_]+, \"([a-z]+)\"\\)$" "\\1" code "${entry}")
    list(APPEND artwork "${HALIX_FLAG_PACKAGE}/${code}.svg" "resources/flags/${code}.svg")
  endforeach()

  halix_bundle_files(${target} halix_artwork "run scripts/setup" ${artwork})
endfunction()
