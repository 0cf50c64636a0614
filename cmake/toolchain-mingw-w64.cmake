# Cross build for 64-bit Windows with Debian's mingw-w64 (posix thread model).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(RUMITAKU_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${RUMITAKU_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${RUMITAKU_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${RUMITAKU_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${RUMITAKU_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Fully static, so each .exe runs under wine or on a bare Windows without the
# compiler's DLLs (libstdc++, libgcc, winpthread) beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Tests run through wine; the caller may point this at another runner.
if(NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(RUMITAKU_WINE NAMES wine wine64)
  if(RUMITAKU_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${RUMITAKU_WINE})
  endif()
endif()
