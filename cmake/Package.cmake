# The Debian package of both programs (scripts/package.sh): what
# `cmake --install` puts under /usr, with its library dependencies computed
# by dpkg-shlibdeps from the programs and the component.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelvar-tools)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Kelvar tools team")
set(CPACK_PACKAGE_CONTACT "Kelvar tools team <tools@kelvar.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Test bench and fiscalization wizard for cash registers with an FN")
# One line per line of the control file's description (CPack indents them).
set(CPACK_PACKAGE_DESCRIPTION
    "KelvarTst drives a fiscal cash register through its driver component
and shows what came back; Regwise registers, re-registers or closes a
cash register with a fiscal storage unit (FN). A virtual cash register is
included as the default driver component, so both programs work without
a device.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${KELVAR_PACKAGE_PREFIX})
set(CPACK_STRIP_FILES ON)
# The Debian revision comes from the changelog's latest entry (packaging/).
set(CPACK_DEBIAN_PACKAGE_RELEASE ${KELVAR_DEBIAN_REVISION})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time rather than linked, so shlibdeps cannot see them: the
# window system plugins of Qt.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "desktop-file-utils")
include(CPack)
