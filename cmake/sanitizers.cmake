# Builds everything with the sanitizers named in RIVAROZ_SANITIZE, as for
# -fsanitize= (address,undefined or thread). Every report ends the program
# that made it, so that it fails the test that ran it, and ctest runs every
# test with the options below (the leak suppressions name only system
# libraries the program cannot free).
set(RIVAROZ_SANITIZE "" CACHE STRING "Sanitizers to build with, as for -fsanitize= (address,undefined or thread)")
if(NOT RIVAROZ_SANITIZE)
  return()
endif()
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  message(FATAL_ERROR "RIVAROZ_SANITIZE needs GCC or Clang")
endif()

# -O1 and line tables only: the reports keep their file and line, and the
# build takes little more than half the time of an optimised one.
add_compile_options(-fsanitize=${RIVAROZ_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer -O1 -g1)
add_link_options(-fsanitize=${RIVAROZ_SANITIZE})

set(RIVAROZ_LSAN_SUPPRESSIONS ${CMAKE_CURRENT_LIST_DIR}/../tests/sanitizers/lsan.supp)
cmake_path(NORMAL_PATH RIVAROZ_LSAN_SUPPRESSIONS)
set(sanitizer_environment ${CMAKE_BINARY_DIR}/sanitizer_environment.cmake)
file(WRITE ${sanitizer_environment}
  "# Written by cmake/sanitizers.cmake: the environment of every test.\n"
  "set(ENV{ASAN_OPTIONS} \"halt_on_error=1:detect_leaks=1:check_initialization_order=1\")\n"
  "set(ENV{UBSAN_OPTIONS} \"halt_on_error=1:print_stacktrace=1\")\n"
  "set(ENV{LSAN_OPTIONS} \"suppressions=${RIVAROZ_LSAN_SUPPRESSIONS}:print_suppressions=0\")\n"
  "set(ENV{TSAN_OPTIONS} \"halt_on_error=1:second_deadlock_stack=1\")\n"
  "# A picture saved at a larger size than the window's, as chosen in the\n"
  "# dialog, is 800 x 450 here (a test-only setting): the plain build checks the\n"
  "# real sizes, and millions of pixels drawn under a sanitizer only repeat it.\n"
  "set(ENV{RIVAROZ_PICTURE_SIZES} \"800x450\")\n")
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY TEST_INCLUDE_FILES ${sanitizer_environment})
