# Debian's packages: the machine's own, or for a deliverable those below VNDATA_PACKAGE_ROOT.
set(usr ${VNDATA_PACKAGE_ROOT}/usr)
if(CMAKE_CROSSCOMPILING)
  include_directories(SYSTEM ${usr}/include)
endif()

# Makes the target Debian::<name> of library files, in link order.
function(debian_library name)
  add_library(Debian::${name} INTERFACE IMPORTED)
  foreach(file IN LISTS ARGN)
    find_library(${file}_PATH ${file} HINTS ${usr}/lib/llvm-14/lib REQUIRED)
    target_link_libraries(Debian::${name} INTERFACE ${${file}_PATH})
  endforeach()
endfunction()

debian_library(llvm libLLVMSupport.a libLLVMDemangle.a libtinfo.a)
target_include_directories(Debian::llvm INTERFACE ${usr}/include/llvm-14 ${usr}/include/llvm-c-14)
debian_library(mbedtls libmbedcrypto.a)
debian_library(haru libhpdf.so)

# libpng comes with libharu. Its headers are the same for every processor, so the machine's serve.
debian_library(png libpng16.so.16)
find_path(PNG_HEADERS png.h PATH_SUFFIXES libpng16 REQUIRED)
target_include_directories(Debian::png INTERFACE ${PNG_HEADERS})

find_package(Threads REQUIRED)
