# Warnings on for our own targets only (not for the test framework).
function(kestrane_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 /permissive-)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
      -Wconversion -Wsign-conversion -Wno-unused-parameter)
  endif()
endfunction()

# A Wine test program's own files are compiled without optimization: they
# drive the programs under test and check what they did, and at -O2 their
# GoogleTest macros took about twice as long to compile (measured here). The
# code under test, in the libraries and programs they run, keeps the tree's
# level. The native unit tests' files are compiled so too, but for the two
# that walk every roll in their own code.
function(kestrane_test_code target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /Od)
  else()
    target_compile_options(${target} PRIVATE -O0)
  endif()
endfunction()
