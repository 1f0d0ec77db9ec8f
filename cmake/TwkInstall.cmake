# Installation and the Debian package. The installed tree keeps the build tree's layout as the
# programs see it from their own folder: programs in bin/, the image library and the
# generator's window module in lib/tarnwick/, the site skeleton and the icon in
# share/tarnwick/.
foreach(program tarnwick kvtwg twk)
    if(TARGET ${program})
        install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    endif()
endforeach()
# A fixed lib/ (not the multiarch one) keeps the path from bin/ the same under every prefix.
install(TARGETS twimg kvtwg_window LIBRARY DESTINATION lib/tarnwick)
install(DIRECTORY ${TWK_SITE_SKELETON}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tarnwick/site)

set(CPACK_PACKAGE_NAME tarnwick)
set(CPACK_PACKAGE_VENDOR "Tarnwick")
set(CPACK_PACKAGE_CONTACT "Tarnwick developers <tarnwick@localhost>")
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Build small static web sites without writing HTML and publish them")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
include(CPack)

add_test(NAME install_prefix COMMAND ${CMAKE_SOURCE_DIR}/tests/e2e/install_test.sh ${CMAKE_BINARY_DIR})
