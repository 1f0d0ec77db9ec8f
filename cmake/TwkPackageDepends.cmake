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

# Each library loaded by name: the dependency its package's shlibs file gives for it, as
# dpkg-shlibdeps would have taken it had a program named the library.
foreach(library IN LISTS CPACK_TWK_LOADED_LIBRARIES)
    string(REPLACE " " ";" parts "${library}")
    list(GET parts 0 name)
    list(GET parts 1 interface)
    execute_process(COMMAND dpkg-query -S "*/${name}.so.${interface}"
        OUTPUT_VARIABLE owners RESULT_VARIABLE status OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT status EQUAL 0 OR NOT owners MATCHES "^([^:,]+)")
        message(FATAL_ERROR "TwkPackageDepends: no installed package holds ${name}.so.${interface}")
    endif()
    execute_process(COMMAND dpkg-query --control-show "${CMAKE_MATCH_1}" shlibs
        OUTPUT_VARIABLE shlibs RESULT_VARIABLE status)
    if(NOT status EQUAL 0 OR NOT shlibs MATCHES "(^|\n)${name} ${interface} ([^\n]+)")
        message(FATAL_ERROR "TwkPackageDepends: the package of ${name} names no dependency for it")
    endif()
    string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", ${CMAKE_MATCH_2}")
endforeach()
message(STATUS "TwkPackageDepends: Depends: ${CPACK_DEBIAN_PACKAGE_DEPENDS}")
