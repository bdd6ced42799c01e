# Warnings on for our own targets only (not for the test framework).
function(kestrane_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 /permissive-)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
      -Wconversion -Wsign-conversion -Wno-unused-parameter)
  endif()
endfunction()
