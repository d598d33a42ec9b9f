# Cross-building for arm64 with Debian's cross compiler and multiarch
# libraries (libgtest-dev:arm64 and the like in /usr/lib/aarch64-linux-gnu);
# header-only packages come from the build machine. ctest runs the programs
# under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# The programs find the loader and libraries where multiarch puts them
# (libc6:arm64, libstdc++6:arm64), as on an arm64 machine. Not with
# -L /usr/aarch64-linux-gnu: under it qemu 7.2 hung in forked children and
# in erlangb table.
find_program(TAVIK_QEMU_AARCH64 qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${TAVIK_QEMU_AARCH64})

# GCC notes that passing pairs of long double changed in GCC 10; every object
# here comes from the one compiler.
set(CMAKE_CXX_FLAGS_INIT -Wno-psabi)

# The build machine's programs, the target's libraries.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
