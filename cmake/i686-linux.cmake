# 32-bit x86 Linux with Debian's i686 compiler. An x86-64 kernel runs the
# programs natively against the machine's i386 libraries, so no emulator is
# named; pkg-config reads the i386 GTK's files.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER i686-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER i686-linux-gnu-g++)
set(PKG_CONFIG_EXECUTABLE i686-linux-gnu-pkg-config CACHE FILEPATH "pkg-config for i386")
