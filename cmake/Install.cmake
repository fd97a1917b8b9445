# Install rules; include after add_subdirectory(src) so the targets exist.

set(PELMORA_VENDOR_ID "04d8" CACHE STRING "USB vendor id of the boards' controllers (4 hex digits) for the udev rule")
# udev compares sysfs attributes as text, which the kernel writes in lower case.
string(TOLOWER "${PELMORA_VENDOR_ID}" PELMORA_UDEV_VENDOR_ID)
if(NOT PELMORA_UDEV_VENDOR_ID MATCHES "^[0-9a-f][0-9a-f][0-9a-f][0-9a-f]$")
  message(FATAL_ERROR "PELMORA_VENDOR_ID must be 4 hex digits, got '${PELMORA_VENDOR_ID}'")
endif()

foreach(target IN ITEMS pelmora pelmora-cli)
  if(TARGET ${target})
    install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  configure_file(${PROJECT_SOURCE_DIR}/src/res/linux/70-pelmora.rules.in
                 ${PROJECT_BINARY_DIR}/res/linux/70-pelmora.rules @ONLY)
  install(FILES ${PROJECT_SOURCE_DIR}/src/res/linux/pelmora.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/src/res/linux/pelmora.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  # udev reads only lib/udev/rules.d, whatever the libdir is.
  install(FILES ${PROJECT_BINARY_DIR}/res/linux/70-pelmora.rules
          DESTINATION lib/udev/rules.d)
endif()
