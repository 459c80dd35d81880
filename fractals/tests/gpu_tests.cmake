# The GPU renderer against the CPU one, and its fallbacks, through a real
# OpenGL context on an X server of the test's own.
add_executable(fractals_gpu_choice_tests gpu_choice_test.cpp)
target_link_libraries(fractals_gpu_choice_tests PRIVATE fractals_render GTest::gtest_main)
gtest_discover_tests(fractals_gpu_choice_tests DISCOVERY_TIMEOUT 30 PROPERTIES LABELS quick)
add_executable(fractals_gpu_start_tests gpu_start_test.cpp)
target_link_libraries(fractals_gpu_start_tests PRIVATE fractals_render GTest::gtest_main)
gtest_discover_tests(fractals_gpu_start_tests DISCOVERY_TIMEOUT 30 PROPERTIES LABELS quick)

add_executable(fractals_gpu_tests gpu_agreement_test.cpp gpu_fault_test.cpp gpu_still_test.cpp
  gpu_test_context.cpp)
target_link_libraries(fractals_gpu_tests PRIVATE fractals_qt GTest::gtest)
add_test(NAME fractals_gpu_agreement
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/gpu_test_session.sh $<TARGET_FILE:fractals_gpu_tests>)
add_test(NAME fractals_gpu_without_core_context
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/gpu_test_session.sh $<TARGET_FILE:fractals_gpu_tests>
          --gtest_filter=GpuWithoutCoreContext.*)
set_tests_properties(fractals_gpu_without_core_context PROPERTIES
  ENVIRONMENT "MESA_GL_VERSION_OVERRIDE=3.0;RIVAROZ_RENDERER=gpu")
set_tests_properties(fractals_gpu_agreement fractals_gpu_without_core_context PROPERTIES TIMEOUT 600)

# The explorer's gestures, pause, save and full screen with the GPU forced.
add_test(NAME fractals_explorer_end_to_end_gpu
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/gpu_explorer_end_to_end.sh $<TARGET_FILE:doda0>)
set_tests_properties(fractals_explorer_end_to_end_gpu PROPERTIES TIMEOUT 420)

# The first picture comes before the GPU's context, and closing at once ends
# the program.
add_test(NAME fractals_gpu_first_picture_end_to_end
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/gpu_first_picture_end_to_end.sh $<TARGET_FILE:doda0>)
set_tests_properties(fractals_gpu_first_picture_end_to_end PROPERTIES TIMEOUT 300)

# Without an X server or a GL driver these skip (77), unless every test must run.
if(NOT RIVAROZ_REQUIRE_ALL_TESTS)
  set_tests_properties(fractals_gpu_agreement fractals_gpu_without_core_context
    fractals_explorer_end_to_end_gpu fractals_gpu_first_picture_end_to_end
    PROPERTIES SKIP_RETURN_CODE 77)
endif()

# Under AddressSanitizer, the GL driver (Mesa's llvmpipe here) leaves memory
# behind when it is unloaded at exit, in code that is no longer mapped when
# LeakSanitizer looks, so no suppression can name it. The tests that make a
# context therefore run without leak checking and keep every other check of
# the sanitizers; the one that never gets a context keeps it too.
if(RIVAROZ_SANITIZE MATCHES "address")
  set_tests_properties(fractals_gpu_agreement fractals_explorer_end_to_end_gpu
    fractals_gpu_first_picture_end_to_end PROPERTIES
    ENVIRONMENT "ASAN_OPTIONS=halt_on_error=1:detect_leaks=0:check_initialization_order=1")
endif()
