include(CMakePackageConfigHelpers)

install(TARGETS idsp idsp_static EXPORT idspTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY include/idsp DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

set(IDSP_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/idsp)
install(EXPORT idspTargets NAMESPACE idsp:: DESTINATION ${IDSP_CMAKE_DIR})
configure_package_config_file(cmake/idspConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/idspConfig.cmake
  INSTALL_DESTINATION ${IDSP_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/idspConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/idspConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/idspConfigVersion.cmake
        DESTINATION ${IDSP_CMAKE_DIR})

# The prefix as seen from lib/pkgconfig (or wherever the library directory is).
file(RELATIVE_PATH IDSP_PC_PREFIX_FROM_PCDIR "/prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/prefix")
string(REGEX REPLACE "/$" "" IDSP_PC_PREFIX_FROM_PCDIR "${IDSP_PC_PREFIX_FROM_PCDIR}")
# idsp.pc links the shared library, idsp-static.pc the archive by its path
# (with both installed, -lidsp would pick the shared one).
configure_file(cmake/idsp.pc.in ${CMAKE_CURRENT_BINARY_DIR}/idsp.pc @ONLY)
configure_file(cmake/idsp-static.pc.in ${CMAKE_CURRENT_BINARY_DIR}/idsp-static.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/idsp.pc ${CMAKE_CURRENT_BINARY_DIR}/idsp-static.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
