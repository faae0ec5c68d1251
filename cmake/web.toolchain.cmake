# The web build: Debian's emscripten toolchain, plus the prefix of libraries
# scripts/web-deps.sh built for WebAssembly (MAREL_WEB_DEPS). Used as
#   emcmake cmake -DCMAKE_TOOLCHAIN_FILE=cmake/web.toolchain.cmake -DMAREL_WEB_DEPS=...
if(NOT DEFINED ENV{EMSCRIPTEN_ROOT} AND EXISTS /usr/share/emscripten)
  set(_marel_em_root /usr/share/emscripten)
else()
  set(_marel_em_root "$ENV{EMSCRIPTEN_ROOT}")
endif()
include("${_marel_em_root}/cmake/Modules/Platform/Emscripten.cmake")

if(NOT MAREL_WEB_DEPS)
  set(MAREL_WEB_DEPS "${CMAKE_CURRENT_LIST_DIR}/../build/web-deps/prefix")
endif()
get_filename_component(MAREL_WEB_DEPS "${MAREL_WEB_DEPS}" ABSOLUTE)
set(MAREL_WEB_DEPS "${MAREL_WEB_DEPS}" CACHE PATH "Libraries built for WebAssembly (scripts/web-deps.sh)")
# Our prefix is searched like the system root, and pkg-config reads only its
# .pc files: every library then resolves to a file of ours, by full path,
# never to a -l name that could switch one of emscripten's downloading ports on.
list(APPEND CMAKE_FIND_ROOT_PATH "${MAREL_WEB_DEPS}")
list(APPEND CMAKE_PREFIX_PATH "${MAREL_WEB_DEPS}")
set(ENV{PKG_CONFIG_LIBDIR} "${MAREL_WEB_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
# jni.h and jni_md.h of the build machine's JDK, for the JNI helper's types:
# a browser has no Java VM, so the helper never finds one (as on the desktop).
file(GLOB _marel_jdk_include "/usr/lib/jvm/*/include/jni.h")
if(_marel_jdk_include)
  list(GET _marel_jdk_include 0 _marel_jni_h)
  get_filename_component(_marel_jni_dir "${_marel_jni_h}" DIRECTORY)
  set(MAREL_JNI_INCLUDE_DIRS "${_marel_jni_dir};${_marel_jni_dir}/linux")
endif()
# Hardening of the optimised build, as far as WebAssembly has it:
# - -fstack-protector-strong works: arrays live on the module's own stack in
#   its memory, and an overrun there is caught. Emscripten's C library lacks
#   the protector's guard and failure handler, so the compiler check (which
#   links a test program) would fail; the web module defines both itself
#   (host/web/StackGuard.cpp), so the check's answer is given here.
# - _FORTIFY_SOURCE does nothing: the C library is musl, whose headers have
#   no checked variants (__memcpy_chk and the like) for the define to select.
#   It is still set with the other flags; no code changes with it.
# - -fstack-clash-protection does not apply: WebAssembly has no guard pages
#   to jump over. Clang passes its check but ignores it for this target, with
#   a warning on every file; the check's answer is given here as "no".
# - read-only relocations (-z relro, -z now) are ELF's; a module has none.
set(MAREL_HAS_fstack_protector_strong 1 CACHE INTERNAL "the web module defines the guard itself")
set(MAREL_HAS_fstack_protector_strong_C 1 CACHE INTERNAL "the web module defines the guard itself")
set(MAREL_HAS_fstack_clash_protection "" CACHE INTERNAL "no guard pages in WebAssembly")
set(MAREL_HAS_fstack_clash_protection_C "" CACHE INTERNAL "no guard pages in WebAssembly")
