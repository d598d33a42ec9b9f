# Cross-building for ppc64el with Debian's cross compiler and multiarch
# libraries (libgtest-dev:ppc64el and the like in /usr/lib/powerpc64le-linux-gnu);
# header-only packages come from the build machine. ctest runs the programs
# under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(CMAKE_LIBRARY_ARCHITECTURE powerpc64le-linux-gnu)

set(CMAKE_C_COMPILER powerpc64le-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER powerpc64le-linux-gnu-g++)

# The loader and libraries come from multiarch (libc6:ppc64el,
# libstdc++6:ppc64el), as for arm64. IBM double-double cannot carry the
# calculator's 80-bit values: Extended80 does.
find_program(TAVIK_QEMU_PPC64LE qemu-ppc64le REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${TAVIK_QEMU_PPC64LE})

# GCC notes that passing pairs of long double changed in GCC 10; every object
# here comes from the one compiler.
set(CMAKE_CXX_FLAGS_INIT -Wno-psabi)

# The build machine's programs, the target's libraries.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
