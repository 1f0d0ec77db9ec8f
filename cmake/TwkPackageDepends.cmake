# Run by CPack after it has installed the files of the Debian package and before it packs them
# (CPACK_PRE_BUILD_SCRIPTS): the package's dependencies, by dpkg-shlibdeps over its programs
# and libraries. CPack's own scan for them would also add ldconfig calls to the maintainer
# scripts, which the libraries in lib/tarnwick do not want: they are private and loaded by path.
set(root "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
file(GLOB_RECURSE candidates LIST_DIRECTORIES false "${root}/bin/*" "${root}/lib/*")
set(elf_files "")
foreach(file IN LISTS candidates)
    file(READ "${file}" magic LIMIT 4 HEX)
    if(magic STREQUAL "7f454c46")
        list(APPEND elf_files "${file}")
    endif()
endforeach()
if(NOT elf_files)
    message(FATAL_ERROR "TwkPackageDepends: no programs or libraries found under ${root}")
endif()

# dpkg-shlibdeps works in a source tree: it wants a debian/control, and looks for DEBIAN/
# beside the files to know the package's root.
set(work "${CPACK_TOPLEVEL_DIRECTORY}/shlibdeps")
file(WRITE "${work}/debian/control" "")
file(MAKE_DIRECTORY "${CPACK_TEMPORARY_DIRECTORY}/DEBIAN")
execute_process(COMMAND dpkg-shlibdeps -O ${elf_files}
    WORKING_DIRECTORY "${work}"
    OUTPUT_VARIABLE found
    ERROR_VARIABLE problems
    RESULT_VARIABLE status
    OUTPUT_STRIP_TRAILING_WHITESPACE)
file(REMOVE_RECURSE "${CPACK_TEMPORARY_DIRECTORY}/DEBIAN")
if(NOT status EQUAL 0 OR NOT found MATCHES "shlibs:Depends=(.+)")
    message(FATAL_ERROR "TwkPackageDepends: dpkg-shlibdeps failed: ${problems}")
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CMAKE_MATCH_1}")
message(STATUS "TwkPackageDepends: Depends: ${CPACK_DEBIAN_PACKAGE_DEPENDS}")
