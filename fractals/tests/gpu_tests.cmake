# The GPU renderer against the CPU one, and its fallbacks, through a real
# OpenGL context on an X server of the test's own.
add_executable(fractals_gpu_tests gpu_agreement_test.cpp)
target_link_libraries(fractals_gpu_tests PRIVATE fractals_qt GTest::gtest)
add_test(NAME fractals_gpu_agreement
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/gpu_test_session.sh $<TARGET_FILE:fractals_gpu_tests>)
set_tests_properties(fractals_gpu_agreement PROPERTIES TIMEOUT 600)
if(NOT RIVAROZ_REQUIRE_ALL_TESTS)
  set_tests_properties(fractals_gpu_agreement PROPERTIES SKIP_RETURN_CODE 77)
endif()
