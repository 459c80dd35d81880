# GoogleTest built for Windows from Debian's sources (googletest), without its
# own warnings: the project's are not its.
set(RIVAROZ_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources built for the Windows tests")
if(NOT EXISTS ${RIVAROZ_GOOGLETEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "no GoogleTest sources at ${RIVAROZ_GOOGLETEST_SOURCE} (the googletest package)")
endif()
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
add_subdirectory(${RIVAROZ_GOOGLETEST_SOURCE} ${CMAKE_CURRENT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
foreach(library gtest gtest_main)
  target_compile_options(${library} PRIVATE -w)
  set_target_properties(${library} PROPERTIES COMPILE_WARNING_AS_ERROR OFF)
endforeach()

set(fractal_tests ${PROJECT_SOURCE_DIR}/fractals/tests)
add_executable(gpu_agreement_check ${fractal_tests}/gpu_agreement_test.cpp
  ${fractal_tests}/gpu_still_test.cpp wgl_test_context.cpp)
target_include_directories(gpu_agreement_check PRIVATE ${fractal_tests})
target_link_libraries(gpu_agreement_check PRIVATE fractals_render fractals_wgl gtest_main)
target_compile_definitions(gpu_agreement_check PRIVATE UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)
if(MINGW)
  target_link_options(gpu_agreement_check PRIVATE -static)
endif()
