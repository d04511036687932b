set(CMAKE_SYSTEM_PROCESSOR i686)
set(triplet i686-linux-gnu)
set(debian_arch i386)
set(multiarch i386-linux-gnu)
set(emulator qemu-i386)
# Plain double arithmetic, so that every build writes the same digits.
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
include(${CMAKE_CURRENT_LIST_DIR}/Cross.cmake)
