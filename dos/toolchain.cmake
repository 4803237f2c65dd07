# Builds popwin for DOS: clang's 16-bit real-mode code (-m16, which uses the
# 386's 32-bit registers through operand-size prefixes, so a 386 or later),
# freestanding, with libstdc++'s headers from Debian's g++-multilib and the
# runtime in dos/runtime; GNU ld lays out a small-model .EXE by exe.ld.
#   cmake -S . -B build-dos -DCMAKE_TOOLCHAIN_FILE=dos/toolchain.cmake
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)
set(POPWIN_DOS ON CACHE BOOL "Build popwin for DOS" FORCE)

find_program(POPWIN_DOS_CXX NAMES clang++-14 clang++ REQUIRED)
set(CMAKE_CXX_COMPILER ${POPWIN_DOS_CXX})
set(CMAKE_ASM_COMPILER ${POPWIN_DOS_CXX})

# No exceptions and no RTTI: nothing in DOS would unwind them. The sections
# of their own let the linker drop every function a program never calls.
set(CMAKE_CXX_FLAGS_INIT
    "-m16 -march=i386 -ffreestanding -fno-exceptions -fno-rtti -fno-pic \
-fno-asynchronous-unwind-tables -fno-threadsafe-statics -ffunction-sections -fdata-sections")
set(CMAKE_ASM_FLAGS_INIT "-m16")
# -Os: the code segment holds 64 KiB.
set(CMAKE_BUILD_TYPE MinSizeRel CACHE STRING "Build type")

# Nothing of the host's to link: the compiler checks itself without linking.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
set(CMAKE_CXX_LINK_EXECUTABLE
    "ld -m elf_i386 -T ${CMAKE_CURRENT_LIST_DIR}/exe.ld --gc-sections <LINK_FLAGS> -o <TARGET> \
<OBJECTS> --start-group <LINK_LIBRARIES> --end-group")
