# SPDX-License-Identifier: MIT
# Install rules and the Debian package; include after add_subdirectory(src) so the targets exist.

set(PELMORA_VENDOR_ID "04d8" CACHE STRING "USB vendor id of the boards' controllers (4 hex digits) for the udev rule")
set(PELMORA_PRODUCT_IDS "" CACHE STRING
    "USB product ids (4 hex digits each, ;-separated) the udev rule is narrowed to; empty: every device of the vendor")

# udev compares sysfs attributes as text, which the kernel writes in lower case.
function(pelmora_hex4 out value what)
  string(TOLOWER "${value}" lower)
  if(NOT lower MATCHES "^[0-9a-f][0-9a-f][0-9a-f][0-9a-f]$")
    message(FATAL_ERROR "${what} must be 4 hex digits, got '${value}'")
  endif()
  set(${out} "${lower}" PARENT_SCOPE)
endfunction()

pelmora_hex4(vendor "${PELMORA_VENDOR_ID}" PELMORA_VENDOR_ID)
set(PELMORA_UDEV_MATCHES "")
if(PELMORA_PRODUCT_IDS STREQUAL "")
  set(PELMORA_UDEV_MATCHES "SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"${vendor}\", MODE=\"0660\", TAG+=\"uaccess\"\n")
else()
  foreach(product IN LISTS PELMORA_PRODUCT_IDS)
    pelmora_hex4(product "${product}" PELMORA_PRODUCT_IDS)
    string(APPEND PELMORA_UDEV_MATCHES
           "SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"${vendor}\", ATTRS{idProduct}==\"${product}\", MODE=\"0660\", TAG+=\"uaccess\"\n")
  endforeach()
endif()

foreach(target IN ITEMS pelmora pelmora-cli)
  if(TARGET ${target})
    install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

set(linux ${PROJECT_SOURCE_DIR}/src/res/linux)
set(PELMORA_APP_ID org.pelmora.Pelmora)
install(FILES ${PROJECT_SOURCE_DIR}/docs/man/pelmora.1 ${PROJECT_SOURCE_DIR}/docs/man/pelmora-cli.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/pelmora RENAME copyright)
install(FILES ${linux}/pelmora-cli.bash-completion
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME pelmora-cli)

if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  configure_file(${linux}/70-pelmora.rules.in ${PROJECT_BINARY_DIR}/res/linux/70-pelmora.rules @ONLY)
  configure_file(${linux}/${PELMORA_APP_ID}.metainfo.xml.in
                 ${PROJECT_BINARY_DIR}/res/linux/${PELMORA_APP_ID}.metainfo.xml @ONLY)
  install(FILES ${linux}/${PELMORA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_BINARY_DIR}/res/linux/${PELMORA_APP_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${linux}/pelmora.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  install(FILES ${PROJECT_BINARY_DIR}/res/linux/70-pelmora.rules DESTINATION ${PELMORA_UDEV_RULES_DIR})
  install(CODE "message(STATUS \"udev rule: \$ENV{DESTDIR}${PELMORA_UDEV_RULES_DIR}/70-pelmora.rules. \"
                \"Apply it with: sudo udevadm control --reload && sudo udevadm trigger, then re-plug the controllers\")")
endif()

# cpack -G DEB from a release build: dependencies from the shared libraries, the
# udev rule under /usr/lib/udev/rules.d, and udev reloaded on install and removal.
set(CPACK_PACKAGE_NAME pelmora)
set(CPACK_PACKAGE_VENDOR "The Pelmora developers")
set(CPACK_PACKAGE_CONTACT "The Pelmora developers <dev@pelmora.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Control panel for a 60 GHz radio development kit")
set(CPACK_PACKAGE_DESCRIPTION
    "Pelmora finds the receiver and transmitter controllers of a 60 GHz radio development kit, opens a control panel per board, polls temperatures, supply voltages and synthesizer lock, edits the chips' registers and keeps both boards on one channel. pelmora-cli does the same from scripts.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The platform plugins are loaded at run time, so the shared-library scan cannot see them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# The rule needs udev, but the tools run without it (containers, --simulate).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "udev")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${linux}/debian/postinst ${linux}/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
