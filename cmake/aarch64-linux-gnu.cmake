# Cross build for the Android processor (64-bit ARM) with Debian's cross
# compiler and the arm64 -dev packages of a multiarch install (see
# scripts/cross-test.sh). Programs built so run under qemu-aarch64.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# The libraries and pkg-config files of the arm64 packages.
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
# The game's numbers must come out as on the build machine: no fused
# multiply-adds where the source has a multiply and an add.
set(CMAKE_C_FLAGS_INIT "-ffp-contract=off")
set(CMAKE_CXX_FLAGS_INIT "-ffp-contract=off")
# jni.h and jni_md.h of the build machine's JDK: the same for every Linux processor.
file(GLOB _marel_jdk_include "/usr/lib/jvm/*/include/jni.h")
if(_marel_jdk_include)
  list(GET _marel_jdk_include 0 _marel_jni_h)
  get_filename_component(_marel_jni_dir "${_marel_jni_h}" DIRECTORY)
  set(MAREL_JNI_INCLUDE_DIRS "${_marel_jni_dir};${_marel_jni_dir}/linux")
endif()
