# Cross build of the 32-bit Windows DLL with Debian's MinGW-w64 toolchain
# (package g++-mingw-w64-i686, POSIX threads variant).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(IDSP_MINGW_PREFIX i686-w64-mingw32)
set(CMAKE_C_COMPILER ${IDSP_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${IDSP_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${IDSP_MINGW_PREFIX}-windres)
set(CMAKE_OBJDUMP ${IDSP_MINGW_PREFIX}-objdump)

# The baseline processor: scalar code must not use MMX or SSE.
set(CMAKE_C_FLAGS_INIT "-march=pentiumpro")
set(CMAKE_CXX_FLAGS_INIT "-march=pentiumpro")

set(CMAKE_FIND_ROOT_PATH /usr/${IDSP_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The tests run under Wine; the DLL and the programs build without it.
find_program(IDSP_WINE wine)
if(IDSP_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${IDSP_WINE})
endif()
