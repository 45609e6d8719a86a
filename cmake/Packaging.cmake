# The Debian package (cpack -G DEB, see scripts/package.sh): what the install
# rules put under /usr, with the shared libraries' packages found by
# dpkg-shlibdeps. No maintainer scripts: removing the package removes only
# its own files, never a user's Cal.ini, settings or autostart entry.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kumomado)
set(CPACK_PACKAGE_VENDOR Sorano)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "month calendar on the desktop, with a Japanese interface")
# The long description below the summary; CPack indents each line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A borderless window without a task-bar button shows one month right on the
desktop: transparent if you wish, kept below all other windows if you wish,
and moved by dragging it. Days that carry schedule entries take the entries'
colours and show their texts as tool tips; entries recur yearly or monthly
and can ring an alarm. Japan's national holidays can be shown too, and
entries move to and from other calendars as iCalendar files.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Sorano <kumomado@example.com>")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://kumomado.example/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The calendar's Japanese glyphs, and the toolkit's own buttons in Japanese:
# it runs without them, but shows less. The keyring library reaches the
# Secret Service through libsecret, which it loads only when there.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk, qt6-translations-l10n, libsecret-1-0")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
