# Shared by the mingw-w64 toolchain files, which set RIVAROZ_MINGW_TRIPLET.
set(CMAKE_SYSTEM_NAME Windows)
if(RIVAROZ_MINGW_TRIPLET MATCHES "^x86_64")
  set(CMAKE_SYSTEM_PROCESSOR AMD64)
else()
  set(CMAKE_SYSTEM_PROCESSOR x86)
endif()

# The posix thread model gives std::thread, which the fractal renderer needs;
# with -static its runtime ends up inside the executables.
foreach(language C CXX)
  if(language STREQUAL "C")
    set(driver gcc)
  else()
    set(driver g++)
  endif()
  find_program(RIVAROZ_MINGW_${language} NAMES ${RIVAROZ_MINGW_TRIPLET}-${driver}-posix ${RIVAROZ_MINGW_TRIPLET}-${driver}
               REQUIRED)
  set(CMAKE_${language}_COMPILER ${RIVAROZ_MINGW_${language}})
endforeach()
find_program(CMAKE_RC_COMPILER NAMES ${RIVAROZ_MINGW_TRIPLET}-windres REQUIRED)

set(CMAKE_FIND_ROOT_PATH /usr/${RIVAROZ_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
