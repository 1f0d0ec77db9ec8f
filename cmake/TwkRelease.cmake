# The facts of a release, each from one place: the version from project(), the release date
# from the newest entry of the package changelog (which must be the entry of that version),
# the maintainer and the home page as settings a packager can change; the package, its
# changelog and copyright file and the AppStream metainfo all take them from here:
#   cmake -DTWK_PACKAGE_MAINTAINER="Name <address>" -DTWK_HOMEPAGE=https://host/path/ ...
# The maintainer defaults to the DEBFULLNAME and DEBEMAIL of the environment, as Debian's own
# tools take them, and to the project's address when DEBEMAIL is not set.
if(DEFINED ENV{DEBEMAIL} AND DEFINED ENV{DEBFULLNAME})
    set(default_maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
else()
    set(default_maintainer "Tarnwick maintainers <maintainers@tarnwick.org>")
endif()
set(TWK_PACKAGE_MAINTAINER "${default_maintainer}"
    CACHE STRING "The maintainer of the package: a name and a mail address in angle brackets")
set(TWK_HOMEPAGE "https://tarnwick.org/"
    CACHE STRING "The project's home page, where its help page and the help pictures are published")
# The changelog's entries; its trailer lines name the maintainer setting.
set(TWK_CHANGELOG ${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in)
# Page addresses below the home page are written as TWK_HOMEPAGE + path.
if(NOT TWK_HOMEPAGE MATCHES "^https://.+/$")
    message(FATAL_ERROR "TWK_HOMEPAGE must be an https address ending in '/': ${TWK_HOMEPAGE}")
endif()
# The designer's application id: the name of its desktop entry and of its AppStream metainfo,
# and the desktop file name the designer gives the window system.
set(TWK_APP_ID org.tarnwick.Tarnwick)

# The version and the application id as code sees them: the target twk_version puts the
# generated header "common/version.h" (twk::programVersion, twk::applicationId) on the include
# path.
configure_file(${CMAKE_CURRENT_LIST_DIR}/version.h.in ${CMAKE_BINARY_DIR}/generated/common/version.h
               @ONLY)
add_library(twk_version INTERFACE)
target_include_directories(twk_version INTERFACE ${CMAKE_BINARY_DIR}/generated)

# The newest changelog entry: its first line names the version, its trailer line the date.
file(STRINGS ${TWK_CHANGELOG} changelog_heads REGEX "^tarnwick \\(")
file(STRINGS ${TWK_CHANGELOG} changelog_trailers REGEX "^ -- ")
list(GET changelog_heads 0 newest_head)
list(GET changelog_trailers 0 newest_trailer)
string(REGEX MATCH "^tarnwick \\(([^)]+)\\)" _ "${newest_head}")
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "The newest entry of ${TWK_CHANGELOG} is for ${CMAKE_MATCH_1}, "
                        "not for the project version ${PROJECT_VERSION}: add an entry for it")
endif()
if(NOT newest_trailer MATCHES ", ([0-9][0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    message(FATAL_ERROR "The newest entry of ${TWK_CHANGELOG} has no date: ${newest_trailer}")
endif()
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${CMAKE_MATCH_2} month)
math(EXPR month "${month} + 1" OUTPUT_FORMAT DECIMAL)
if(month LESS 10)
    set(month "0${month}")
endif()
# As ISO 8601 (YYYY-MM-DD), the form the AppStream metainfo takes.
set(TWK_RELEASE_DATE "${CMAKE_MATCH_3}-${month}-${CMAKE_MATCH_1}")

# The mail address alone, for the places that take no name.
string(REGEX MATCH "<([^>]+)>" _ "${TWK_PACKAGE_MAINTAINER}")
set(TWK_CONTACT_ADDRESS "${CMAKE_MATCH_1}")
if(NOT TWK_CONTACT_ADDRESS)
    message(FATAL_ERROR "TWK_PACKAGE_MAINTAINER needs a mail address in angle brackets: "
                        "${TWK_PACKAGE_MAINTAINER}")
endif()
