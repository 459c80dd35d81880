# The build's reading of the fractal catalog refuses rows it cannot turn into
# programs. Each case copies the real catalog with one row spoilt and reads it
# in a child CMake, which must stop with the given message.
#   cmake -DSOURCE_DIR=<repository> -DWORK_DIR=<scratch folder> -P catalog_rows_check.cmake
cmake_minimum_required(VERSION 3.25)

file(READ ${SOURCE_DIR}/fractals/catalog.def catalog)
set(kortiva_row [[FRACTAL(mkortiva, "Fractal &Kortiva", doda6, "Fractal Kortiva", kTetrahedron, marched, Tetrahedron, "tetrahedron of tetrahedra")]])
string(FIND "${catalog}" "${kortiva_row}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the Kortiva row to spoil is not in the catalog")
endif()

# name | spoilt row | message the configuration must stop with
set(cases
  "no program|FRACTAL(mkortiva, \"Fractal &Kortiva\", \"Fractal Kortiva\", kTetrahedron, marched, Tetrahedron, \"tetrahedron of tetrahedra\")|not a fractal row with its program"
  "program twice|FRACTAL(mkortiva, \"Fractal &Kortiva\", doda61, \"Fractal Kortiva\", kTetrahedron, marched, Tetrahedron, \"tetrahedron of tetrahedra\")|two rows start doda61"
  "row split over two lines|FRACTAL(mkortiva, \"Fractal &Kortiva\",\n    doda6, \"Fractal Kortiva\", kTetrahedron, marched, Tetrahedron, \"tetrahedron of tetrahedra\")|not a fractal row with its program"
  "no such renderer|FRACTAL(mkortiva, \"Fractal &Kortiva\", doda6, \"Fractal Kortiva\", kTetrahedron, voxels, Tetrahedron, \"tetrahedron of tetrahedra\")|doda6 is drawn by no renderer called voxels"
  "marched without an estimator|FRACTAL(mkortiva, \"Fractal &Kortiva\", doda6, \"Fractal Kortiva\", kTetrahedron, marched, none, \"tetrahedron of tetrahedra\")|doda6 is marched without a distance estimator"
  "estimator of a point cloud|FRACTAL(mkortiva, \"Fractal &Kortiva\", doda6, \"Fractal Kortiva\", kTetrahedron, points, Tetrahedron, \"tetrahedron of tetrahedra\")|doda6 is not marched but names the estimator Tetrahedron")

foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 row)
  list(GET fields 2 expected)
  string(REPLACE "\\n" "\n" row "${row}")
  string(REPLACE "${kortiva_row}" "${row}" spoilt "${catalog}")
  string(MAKE_C_IDENTIFIER "${name}" folder)
  set(dir ${WORK_DIR}/${folder})
  file(MAKE_DIRECTORY ${dir})
  file(WRITE ${dir}/catalog.def "${spoilt}")
  file(COPY ${SOURCE_DIR}/fractals/catalog.cmake DESTINATION ${dir})
  file(WRITE ${dir}/read.cmake "cmake_minimum_required(VERSION 3.25)\ninclude(${dir}/catalog.cmake)\nread_fractal_programs(programs)\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -P ${dir}/read.cmake RESULT_VARIABLE result ERROR_VARIABLE error)
  string(REGEX REPLACE "[ \n]+" " " error "${error}")
  if(result EQUAL 0 OR NOT error MATCHES "${expected}")
    message(SEND_ERROR "${name}: expected the configuration to stop with '${expected}', got: ${error}")
  else()
    message(STATUS "ok - ${name}")
  endif()
endforeach()
