# Cross-build the Windows tree with the mingw-w64 POSIX-threads compiler and run
# its test programs under Wine. cmake/mingw-w64-i686.cmake builds the same
# programs for 32-bit Windows through this file.
set(CMAKE_SYSTEM_NAME Windows)
if(NOT DEFINED KESTRANE_MINGW_PREFIX)
  set(CMAKE_SYSTEM_PROCESSOR x86_64)
  set(KESTRANE_MINGW_PREFIX x86_64-w64-mingw32)
endif()

set(CMAKE_C_COMPILER ${KESTRANE_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KESTRANE_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${KESTRANE_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KESTRANE_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# One self-contained .exe: no libstdc++/winpthread DLLs to ship beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# objdump of the same toolchain reads the programs' headers, imports and
# exports for the checks that do not run them (tests/pe).
set(KESTRANE_OBJDUMP ${KESTRANE_MINGW_PREFIX}-objdump)

if(NOT KESTRANE_NO_EMULATOR)
  find_program(KESTRANE_WINE NAMES wine wine64 REQUIRED)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${KESTRANE_WINE})
endif()
