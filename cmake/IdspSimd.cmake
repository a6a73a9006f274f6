# Instruction-set flags are given per source file, never per target: a scalar
# file must run on the 32-bit baseline processor, so only the files that hold
# SIMD kernels may use the instructions of their set.
set(IDSP_FLAGS_MMX -mmmx)
set(IDSP_FLAGS_SSE -mmmx -msse)
set(IDSP_FLAGS_SSE2 -mmmx -msse -msse2)
set(IDSP_FLAGS_AVX2 -mmmx -msse -msse2 -mssse3 -msse4.1 -mavx -mavx2)
set(IDSP_FLAGS_PROBES -mmmx -msse -msse2 -m3dnow -m3dnowa)

# idsp_simd_sources(TARGET ISA file...): add files to TARGET, compiled with the
# flags of ISA (MMX, SSE, SSE2, AVX2, PROBES).
function(idsp_simd_sources target isa)
  set(flags ${IDSP_FLAGS_${isa}})
  if(NOT flags)
    message(FATAL_ERROR "unknown instruction set ${isa}")
  endif()
  string(REPLACE ";" " " flag_string "${flags}")
  foreach(file IN LISTS ARGN)
    get_filename_component(path "${file}" ABSOLUTE)
    set_source_files_properties("${path}" TARGET_DIRECTORY ${target}
      PROPERTIES COMPILE_FLAGS "${flag_string}")
    target_sources(${target} PRIVATE "${path}")
  endforeach()
endfunction()
