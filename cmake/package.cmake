# The Debian package of bexTU, built with `cpack -G DEB` in the build folder.
set(CPACK_PACKAGE_NAME bextu)
set(CPACK_PACKAGE_VENDOR "the bexTU developers")
set(CPACK_PACKAGE_CONTACT
    "bexTU maintainers <maintainers@users.noreply.c-seed-336ab227.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "log pager for captured bulletin-board and mail logs")
# The long description: Debian shows its lines as they stand, so each stays under 80 columns.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "bexTU opens a text log captured from a dial-up net, in Shift-JIS
(CP932) or UTF-8, splits it into pages at the separator lines that the
net defines, and lets the user read them page by page or as a list of
headers, clip, search, edit, save with a backup, append clipped pages
and print them. A log is saved in the encoding it was read in.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_STRIP_FILES ON)
# The shared libraries the program links are found by dpkg-shlibdeps; the fonts and Qt's own
# Japanese texts are data packages it needs at run time: any Japanese gothic face will do, the
# IPA font first. PCRE2's 16-bit library is named with the version that first matched pages
# with bytes that are no character (PCRE2_MATCH_INVALID_UTF); its symbols alone ask for less.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-ipafont-gothic | fonts-japanese-gothic, qt6-translations-l10n, libpcre2-16-0 (>= 10.34)")
include(CPack)
