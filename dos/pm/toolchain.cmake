# Builds popwin's protected-mode DOS programs: clang's 32-bit code for a 386
# or later (-m32 -march=i386), freestanding, with libstdc++'s headers and the
# 32-bit C++ support library and unwinder from Debian's g++-multilib, the
# runtime in dos/pm and the stub that runs the image under DOS; GNU ld lays
# out each program by its linker script (dos/pm/CMakeLists.txt).
#   cmake -S . -B build-dos/pm -DCMAKE_TOOLCHAIN_FILE=dos/pm/toolchain.cmake
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)
set(POPWIN_DOS ON CACHE BOOL "Build popwin for DOS" FORCE)
set(POPWIN_DOS_PM ON CACHE BOOL "Build the protected-mode DOS programs" FORCE)

find_program(POPWIN_DOS_CXX NAMES clang++-14 clang++ REQUIRED)
set(CMAKE_CXX_COMPILER ${POPWIN_DOS_CXX})
set(CMAKE_ASM_COMPILER ${POPWIN_DOS_CXX})

# Exceptions and their unwind tables: the script interpreter catches its
# errors. The sections of their own let the linker drop every function a
# program never calls.
set(CMAKE_CXX_FLAGS_INIT
    "-m32 -march=i386 -ffreestanding -fno-pic -fno-threadsafe-statics -ffunction-sections \
-fdata-sections")
set(CMAKE_ASM_FLAGS_INIT "-m32")
set(CMAKE_BUILD_TYPE MinSizeRel CACHE STRING "Build type")

set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
# g++-multilib's 32-bit libsupc++.a, libgcc_eh.a and libgcc.a, where g++ has them.
execute_process(COMMAND g++ -m32 -print-file-name=libsupc++.a OUTPUT_VARIABLE POPWIN_DOS_SUPCXX
                OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(POPWIN_DOS_GCC_LIBRARIES "${POPWIN_DOS_SUPCXX}" DIRECTORY)
if(NOT EXISTS "${POPWIN_DOS_GCC_LIBRARIES}/libgcc_eh.a")
  message(FATAL_ERROR "popwin: the 32-bit libsupc++ and libgcc_eh are missing (g++-multilib)")
endif()
set(CMAKE_CXX_LINK_EXECUTABLE
    "ld -m elf_i386 -static --no-warn-rwx-segments --gc-sections <LINK_FLAGS> -o <TARGET> <OBJECTS> --start-group <LINK_LIBRARIES> \
${POPWIN_DOS_GCC_LIBRARIES}/libsupc++.a ${POPWIN_DOS_GCC_LIBRARIES}/libgcc_eh.a \
${POPWIN_DOS_GCC_LIBRARIES}/libgcc.a --end-group")
