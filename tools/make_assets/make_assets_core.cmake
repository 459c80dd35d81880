# The drawing code of the artwork generator as a library, shared by the
# make_assets program and the tests that check the committed pictures.
# Safe to include from several places: the target is defined once.
include_guard(GLOBAL)

if(NOT TARGET make_assets_core)
  set(_make_assets_dir ${CMAKE_CURRENT_LIST_DIR})
  add_library(make_assets_core STATIC
    ${_make_assets_dir}/dmath.cpp
    ${_make_assets_dir}/quantise.cpp
    ${_make_assets_dir}/formats.cpp
    ${_make_assets_dir}/pixel_font.cpp
    ${_make_assets_dir}/icon.cpp
    ${_make_assets_dir}/icon_hicolor.cpp
    ${_make_assets_dir}/png.cpp
    ${_make_assets_dir}/splash.cpp
    ${_make_assets_dir}/emblem.cpp)
  target_include_directories(make_assets_core PUBLIC ${_make_assets_dir})
  target_compile_features(make_assets_core PUBLIC cxx_std_20)
  # The pictures must not depend on how the compiler fuses floating-point
  # operations, or they would differ between machines.
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(make_assets_core PRIVATE -ffp-contract=off -fno-fast-math)
  elseif(MSVC)
    target_compile_options(make_assets_core PRIVATE /fp:precise)
  endif()
  unset(_make_assets_dir)
endif()
