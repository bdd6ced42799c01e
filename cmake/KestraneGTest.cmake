# GoogleTest comes from Debian's googletest packages, so the native and the
# Windows tree use the very same framework: the native trees (plain and under
# the sanitizers alike) link the library that libgtest-dev ships, built from
# those sources; the Windows tree builds the sources that the googletest
# package ships. Elsewhere (a Windows machine with its own GoogleTest, or none)
# an installed package is used, or the tests are left out and the tool still builds.
set(KESTRANE_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest source tree")
set(KESTRANE_HAVE_GTEST OFF)
if(NOT CMAKE_CROSSCOMPILING)
  find_package(GTest QUIET)
  if(GTest_FOUND)
    set(KESTRANE_HAVE_GTEST ON)
  endif()
endif()
if(NOT KESTRANE_HAVE_GTEST AND EXISTS ${KESTRANE_GTEST_SOURCE}/CMakeLists.txt)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  add_subdirectory(${KESTRANE_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  set(KESTRANE_HAVE_GTEST ON)
elseif(NOT KESTRANE_HAVE_GTEST)
  find_package(GTest QUIET)
  if(GTest_FOUND)
    set(KESTRANE_HAVE_GTEST ON)
  else()
    message(WARNING "GoogleTest not found (set KESTRANE_GTEST_SOURCE or install it): tests are not built")
  endif()
endif()
include(GoogleTest)
