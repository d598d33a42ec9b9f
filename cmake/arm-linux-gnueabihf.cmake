# Cross-building for armhf with Debian's cross compiler and multiarch
# libraries (libgtest-dev:armhf and the like in /usr/lib/arm-linux-gnueabihf);
# header-only packages come from the build machine. ctest runs the programs
# under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabihf)

set(CMAKE_C_COMPILER arm-linux-gnueabihf-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)

# The loader and libraries come from multiarch (libc6:armhf,
# libstdc++6:armhf), as for arm64. long double is double here: Extended80
# carries the calculator's values.
find_program(TAVIK_QEMU_ARM qemu-arm REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${TAVIK_QEMU_ARM})

# GCC notes that passing some aggregates changed in GCC 7.1; every object
# here comes from the one compiler.
set(CMAKE_CXX_FLAGS_INIT -Wno-psabi)

# The build machine's programs, the target's libraries.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
