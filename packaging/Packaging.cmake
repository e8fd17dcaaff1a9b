# The operator's package: `cpack -G DEB` in a build folder makes one .deb with the game (a
# starter script, the program and its resources) and the server with its systemd unit, its
# config file and the scripts that create the server's user and state folder.
set(TW_PACKAGING_DIR "${CMAKE_CURRENT_LIST_DIR}")

if(TARGET tilewright)
  install(TARGETS tilewright RUNTIME DESTINATION lib/tilewright)
  install(PROGRAMS "${TW_PACKAGING_DIR}/tilewright.sh" DESTINATION bin RENAME tilewright)
  install(DIRECTORY "${TW_RESOURCE_DIR}/" DESTINATION share/tilewright)
endif()
install(FILES "${TW_PACKAGING_DIR}/tilewright-server.service" DESTINATION lib/systemd/system)
install(FILES "${TW_PACKAGING_DIR}/server.toml" DESTINATION /etc/tilewright)
install(FILES "${PROJECT_SOURCE_DIR}/README.md" DESTINATION share/doc/tilewright)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tilewright)
set(CPACK_PACKAGE_VENDOR "Tilewright")
set(CPACK_PACKAGE_CONTACT "Tilewright maintainers <maintainers@tilewright.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Three-player Ka Wu Xing mahjong with its own login server")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The game loads libcurl and SDL_mixer itself when it needs them, so no linked library names
# them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "adduser, libcurl4, libsdl2-mixer-2.0-0")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
  "${TW_PACKAGING_DIR}/conffiles;${TW_PACKAGING_DIR}/postinst;${TW_PACKAGING_DIR}/prerm;${TW_PACKAGING_DIR}/postrm")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
