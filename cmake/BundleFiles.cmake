# Copies files of the npm packages into a Qt resource of `target` named `resource`: the arguments
# after `hint` are pairs of a source file and its path in the resources (the first of an alias
# wins). A missing source stops the configuration with `hint`.
function(halix_bundle_files target resource hint)
  set(pairs ${ARGN})
  set(outputs)
  set(seen)
  while(pairs)
    list(POP_FRONT pairs source alias)
    if(alias IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${alias})
    if(NOT EXISTS ${source})
      message(FATAL_ERROR "${source} for ${alias} is missing: ${hint}")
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
  qt_add_resources(${target} ${resource}
    PREFIX "/"
    BASE ${HALIX_GENERATED_DIR}
    FILES ${outputs})
endfunction()
