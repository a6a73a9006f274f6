# Runs idsp-convert --demo (under the emulator, if any) and checks that it
# wrote the contact sheet and the pictures as PNG files.
# cmake -DTOOL=... -DOUT=... [-DEMULATOR=...] -P check_demo.cmake
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${EMULATOR} ${TOOL} --demo -o ${OUT}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
message(STATUS "${output}${errors}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "idsp-convert --demo failed with ${status}")
endif()
file(GLOB pictures ${OUT}/*.png)
list(LENGTH pictures count)
if(count LESS 2)
  message(FATAL_ERROR "--demo wrote ${count} PNG files")
endif()
foreach(picture IN LISTS pictures)
  file(READ ${picture} signature LIMIT 8 HEX)
  if(NOT signature STREQUAL "89504e470d0a1a0a")
    message(FATAL_ERROR "${picture} is no PNG (${signature})")
  endif()
endforeach()
if(NOT EXISTS ${OUT}/contact_sheet.png OR NOT EXISTS ${OUT}/clip.y4m)
  message(FATAL_ERROR "--demo wrote no contact sheet or clip")
endif()
