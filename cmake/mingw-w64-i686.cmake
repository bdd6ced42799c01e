# The same programs for 32-bit Windows and 32-bit Wine prefixes (WINEARCH=win32).
# Nothing here runs them: this machine's kernel refuses i386 programs, and
# 32-bit Wine would replace the 64-bit one the tests need. The tree builds the
# programs and checks them as files (tests/pe).
set(CMAKE_SYSTEM_PROCESSOR x86)
set(KESTRANE_MINGW_PREFIX i686-w64-mingw32)
set(KESTRANE_NO_EMULATOR ON)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
