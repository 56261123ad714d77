# Linux on another architecture, with Debian's cross compiler for it. The
# cache variable PHYSMEM_ARCH names the architecture as Debian does (arm64,
# armhf, armel, ppc64el, s390x, riscv64). The build compiles against a tree
# of Debian for it (cmake/debian-root.sh makes it once, in build/ARCH-root):
# pkg-config reads GTK's files there, and qemu-user runs the programs with
# that tree as their root. With PHYSMEM_RUN_NATIVELY on, no emulator is
# named: the tests run on the architecture's own kernel (tests/kernel/run.sh).
set(PHYSMEM_ARCH "" CACHE STRING "the Debian architecture to build for")
set(PHYSMEM_RUN_NATIVELY OFF CACHE BOOL "the tests run on the architecture's own kernel, not under qemu-user")
# try_compile's projects read this file again, and need the same answers.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES PHYSMEM_ARCH PHYSMEM_RUN_NATIVELY)

# Debian's architecture: the compiler's triplet, CMake's processor, qemu's name.
set(physmem_arch_arm64 aarch64-linux-gnu aarch64 aarch64)
set(physmem_arch_armhf arm-linux-gnueabihf armv7l arm)
set(physmem_arch_armel arm-linux-gnueabi armv5tel arm)
set(physmem_arch_ppc64el powerpc64le-linux-gnu ppc64le ppc64le)
set(physmem_arch_s390x s390x-linux-gnu s390x s390x)
set(physmem_arch_riscv64 riscv64-linux-gnu riscv64 riscv64)
if(NOT DEFINED physmem_arch_${PHYSMEM_ARCH})
  message(FATAL_ERROR "PHYSMEM_ARCH is [${PHYSMEM_ARCH}]: name one of arm64, armhf, armel, ppc64el, s390x, riscv64")
endif()
list(GET physmem_arch_${PHYSMEM_ARCH} 0 triplet)
list(GET physmem_arch_${PHYSMEM_ARCH} 1 CMAKE_SYSTEM_PROCESSOR)
list(GET physmem_arch_${PHYSMEM_ARCH} 2 qemu)

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${triplet}-gcc)
set(CMAKE_CXX_COMPILER ${triplet}-g++)

get_filename_component(PHYSMEM_ROOT ${CMAKE_CURRENT_LIST_DIR}/../build/${PHYSMEM_ARCH}-root ABSOLUTE)
if(NOT EXISTS ${PHYSMEM_ROOT}/.complete)
  execute_process(COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/debian-root.sh ${PHYSMEM_ARCH} ${PHYSMEM_ROOT}
                  RESULT_VARIABLE made)
  if(NOT made EQUAL 0)
    message(FATAL_ERROR "the ${PHYSMEM_ARCH} tree ${PHYSMEM_ROOT} could not be made")
  endif()
endif()
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${PHYSMEM_ROOT})
set(ENV{PKG_CONFIG_LIBDIR} ${PHYSMEM_ROOT}/usr/lib/${triplet}/pkgconfig:${PHYSMEM_ROOT}/usr/share/pkgconfig)

if(PHYSMEM_RUN_NATIVELY)
  # Nothing here can run the tests: GoogleTest lists them where they run.
  set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
else()
  # qemu-user 7 names its static emulators qemu-ARCH-static; from 8 on,
  # qemu-user installs them as qemu-ARCH.
  find_program(PHYSMEM_QEMU NAMES qemu-${qemu}-static qemu-${qemu} REQUIRED)
  # The unit tests learn from PHYSMEM_EMULATOR which answers are the
  # emulator's own (the program tests have it from their environment).
  get_filename_component(emulator ${PHYSMEM_QEMU} NAME)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PHYSMEM_QEMU} -L ${PHYSMEM_ROOT} -E PHYSMEM_EMULATOR=${emulator})
endif()
