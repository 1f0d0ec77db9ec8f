# Installation and the Debian package. The installed tree keeps the build tree's layout as the
# programs see it from their own folder: programs in bin/, the image library and the
# generator's window module in lib/tarnwick/, the site skeleton, the icon and the translations
# in share/tarnwick/.
foreach(program tarnwick kvtwg twk)
    if(TARGET ${program})
        install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    endif()
endforeach()
# A fixed lib/ (not the multiarch one) keeps the path from bin/ the same under every prefix.
install(TARGETS twimg kvtwg_window LIBRARY DESTINATION lib/tarnwick)
install(DIRECTORY ${TWK_SITE_SKELETON}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tarnwick/site)
# The compiled catalogues: data beside the site skeleton, so a packager or translator can add a
# language without rebuilding the programs.
install(DIRECTORY ${TWK_TRANSLATIONS_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tarnwick/translations
        FILES_MATCHING PATTERN "*.qm")

# The package's documents in /usr/share/doc/tarnwick: the changelog, compressed as Debian
# wants it, and the copyright in Debian's machine-readable form with the text of LICENSE.
find_program(TWK_GZIP gzip REQUIRED)
set(doc_dir ${CMAKE_BINARY_DIR}/share/doc/tarnwick)
configure_file(${TWK_CHANGELOG} ${doc_dir}/changelog @ONLY)
add_custom_command(OUTPUT ${doc_dir}/changelog.gz
    COMMAND ${TWK_GZIP} -9 -n -c ${doc_dir}/changelog > ${doc_dir}/changelog.gz
    DEPENDS ${doc_dir}/changelog
    COMMENT "Compressing the package changelog")
add_custom_target(package_changelog ALL DEPENDS ${doc_dir}/changelog.gz)

file(READ ${CMAKE_SOURCE_DIR}/LICENSE licence)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)" _ "${licence}")
set(TWK_COPYRIGHT "${CMAKE_MATCH_1}")
# The licence text as a field's continuation lines: each indented, an empty line as " .".
string(REGEX MATCH "Permission.*[^\n]" licence "${licence}")
string(REPLACE "\n" "\n " licence " ${licence}")
string(REPLACE "\n \n" "\n .\n" TWK_LICENCE_TEXT "${licence}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/copyright.in ${doc_dir}/copyright @ONLY)
install(FILES ${doc_dir}/changelog.gz ${doc_dir}/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tarnwick)

set(CPACK_PACKAGE_NAME tarnwick)
set(CPACK_PACKAGE_VENDOR "Tarnwick")
set(CPACK_PACKAGE_CONTACT "${TWK_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "build small static web sites without writing HTML")
# The long description, wrapped for the package tools.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Tarnwick builds a small static web site for people who do not write HTML.\n"
    "Its designer is a wizard of five pages: the framework (where the header, the\n"
    "menus and the pages sit), colours and fonts, the menu items and what each of\n"
    "them shows, the page head and publishing, and the menu bullets. Pages are\n"
    "written in its page editor; image galleries are made from photos.\n"
    "\n"
    "The generator kvtwg writes the whole site, with an entry page that picks a\n"
    "variant with frames or one with scripts for old browsers. The site is\n"
    "published by FTP, sending only what changed. The command-line tool twk\n"
    "makes, generates and publishes sites from scripts.\n")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TWK_HOMEPAGE}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_SECTION web)
# The dependencies come from dpkg-shlibdeps in TwkPackageDepends.cmake, not from CPack's own
# scan, which would call ldconfig for the private libraries.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/TwkPackageDepends.cmake)
# Libraries the programs load by name when they first need them, which no program lists as
# needed: their packages are added to the dependencies there (name, then interface number).
set(CPACK_TWK_LOADED_LIBRARIES "libcurl 4")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
include(CPack)

add_test(NAME install_prefix COMMAND ${CMAKE_SOURCE_DIR}/tests/e2e/install_test.sh ${CMAKE_BINARY_DIR})
