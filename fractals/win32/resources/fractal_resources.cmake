# Each fractal program's own manifest and version record, its description
# the window title from its row in fractals/catalog.def.
enable_language(RC)

function(add_fractal_resources program)
  get_filename_component(catalog ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../../catalog.def ABSOLUTE)
  file(STRINGS ${catalog} rows REGEX "^FRACTAL\\([a-z]+, *\"[^\"]+\", *${program}, *\"")
  if(NOT rows MATCHES "^FRACTAL\\([a-z]+, *\"[^\"]+\", *${program}, *\"([^\"]+)\"")
    message(FATAL_ERROR "${catalog}: no window title for ${program}")
  endif()
  set(FRACTAL_PROGRAM ${program})
  set(FRACTAL_TITLE ${CMAKE_MATCH_1})
  set(here ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/resources/${program})
  configure_file(${here}/fractal_program.manifest.in ${out}/${program}.manifest @ONLY)
  configure_file(${here}/fractal_program.rc.in ${out}/${program}.rc @ONLY)
  target_sources(${program} PRIVATE ${out}/${program}.rc)
  set_property(SOURCE ${out}/${program}.rc APPEND PROPERTY OBJECT_DEPENDS ${out}/${program}.manifest)
endfunction()
