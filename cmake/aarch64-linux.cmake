# 64-bit Arm Linux with Debian's cross compiler, against an arm64 tree of the
# machine's release (cmake/arm64-root.sh makes it once, in build/arm64-root):
# pkg-config reads GTK's files there, and qemu-user runs the programs with
# that tree as their root.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

get_filename_component(PHYSMEM_ARM64_ROOT ${CMAKE_CURRENT_LIST_DIR}/../build/arm64-root ABSOLUTE)
if(NOT EXISTS ${PHYSMEM_ARM64_ROOT}/.complete)
  execute_process(COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/arm64-root.sh ${PHYSMEM_ARM64_ROOT}
                  RESULT_VARIABLE made)
  if(NOT made EQUAL 0)
    message(FATAL_ERROR "the arm64 tree ${PHYSMEM_ARM64_ROOT} could not be made")
  endif()
endif()
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${PHYSMEM_ARM64_ROOT})
set(ENV{PKG_CONFIG_LIBDIR}
    ${PHYSMEM_ARM64_ROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${PHYSMEM_ARM64_ROOT}/usr/share/pkgconfig)
# The static qemu, which no library of this machine's can reach into: Debian
# 12 names it qemu-aarch64-static (qemu-user-static); from qemu 10 on, the
# plain qemu-aarch64 of qemu-user is the static one, and qemu-user 11 ships
# only that name.
find_program(PHYSMEM_QEMU NAMES qemu-aarch64-static qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${PHYSMEM_QEMU} -L ${PHYSMEM_ARM64_ROOT})
