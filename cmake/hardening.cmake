# The hardening Debian's dpkg-buildflags applies, for every Linux build made
# outside a Debian package: position-independent executable, stack protector,
# checked libc calls, read-only relocations resolved at start. debian/rules
# turns it off because dpkg-buildflags already passes the same flags.
option(PHYSMEM_HARDENING "Build with the hardening flags Debian uses" ON)
if(PHYSMEM_HARDENING AND NOT WIN32)
  include(CheckPIESupported)
  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  target_compile_options(project_options INTERFACE -fstack-protector-strong
    # The checks need the optimiser; a Debug build would only warn.
    $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
  target_link_options(project_options INTERFACE -Wl,-z,relro -Wl,-z,now)
endif()
