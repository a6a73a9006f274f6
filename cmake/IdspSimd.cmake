# Instruction-set flags are given per source file, never per target: a scalar
# file must run on the 32-bit baseline processor, so only the files that hold
# SIMD kernels may use the instructions of their set. A file's name says which
# set it is: the last part of its name, rgb_converter_sse2.cpp for SSE2. A file
# whose last part names no set is scalar and gets no flags.

# idsp_instruction_set(NAME flag...): files named *_NAME.cpp are compiled with
# these flags. This list is the only place that knows the sets.
macro(idsp_instruction_set name)
  list(APPEND IDSP_INSTRUCTION_SETS ${name})
  set(IDSP_FLAGS_${name} ${ARGN})
endmacro()

idsp_instruction_set(mmx -mmmx)
idsp_instruction_set(sse -mmmx -msse)
idsp_instruction_set(sse2 -mmmx -msse -msse2)
idsp_instruction_set(ssse3 -mmmx -msse -msse2 -mssse3)
idsp_instruction_set(avx2 -mmmx -msse -msse2 -mssse3 -msse4.1 -mavx -mavx2)
# The execution probes of processor detection (cpu_probes.cpp): every
# instruction they try, 3DNow! among them.
idsp_instruction_set(probes -mmmx -msse -msse2 -m3dnow -m3dnowa)

# Files built on one kind of system only: *_posix.cpp and *_win32.cpp.
set(IDSP_PLATFORM_SUFFIXES posix win32)
if(WIN32)
  set(IDSP_PLATFORM win32)
else()
  set(IDSP_PLATFORM posix)
endif()

# idsp_add_sources(TARGET file...): adds the files to TARGET, each compiled
# with the flags of the instruction set its name ends in; files for another
# kind of system are left out.
function(idsp_add_sources target)
  foreach(file IN LISTS ARGN)
    get_filename_component(path "${file}" ABSOLUTE)
    get_filename_component(stem "${path}" NAME_WLE)
    string(REGEX MATCH "[^_]+$" suffix "${stem}")
    if(suffix IN_LIST IDSP_PLATFORM_SUFFIXES AND NOT suffix STREQUAL IDSP_PLATFORM)
      continue()
    endif()
    target_sources(${target} PRIVATE "${path}")
    if(suffix IN_LIST IDSP_INSTRUCTION_SETS)
      set_source_files_properties("${path}" TARGET_DIRECTORY ${target}
        PROPERTIES COMPILE_OPTIONS "${IDSP_FLAGS_${suffix}}")
    endif()
  endforeach()
endfunction()
