# What the two deliverables' toolchains share. scripts/setup unpacks the target's packages.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${triplet}-gcc)
set(CMAKE_CXX_COMPILER ${triplet}-g++)

get_filename_component(sysroot ${CMAKE_CURRENT_LIST_DIR}/../build/sysroot/${debian_arch} ABSOLUTE)
set(VNDATA_PACKAGE_ROOT ${sysroot})
set(target_libraries ${sysroot}/usr/lib/${multiarch}:${sysroot}/lib/${multiarch})
set(CMAKE_LIBRARY_PATH ${sysroot}/usr/lib/${multiarch})
set(CMAKE_EXE_LINKER_FLAGS_INIT -Wl,-rpath-link,${target_libraries})

# The toolchain's C library must come first, or the emulator mixes it with the machine's own.
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${emulator} -L /usr/${triplet} -E LD_LIBRARY_PATH=/usr/${triplet}/lib:${target_libraries})
