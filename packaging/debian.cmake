# The Debian packages: 'cpack -G DEB' in the build folder makes one package per component,
# with the programs stripped. A build with debug information (RelWithDebInfo, or
# dpkg-buildflags' -g) also gets the symbols in a -dbgsym package beside each; CI's
# packaging build has none, so it makes none.
set(QDL_DEBIAN_REVISION 1)
set(qdl_deb_version ${PROJECT_VERSION}-${QDL_DEBIAN_REVISION})
set(qdl_packages cli quorvane-datalogger-cli desktop quorvane-datalogger sim quorvane-loggersim)

# Every package carries the licence and the Debian changelog, compressed as policy asks
# (no name or time stamp in the gzip header, so a rebuild gives the same bytes).
find_program(QDL_GZIP gzip REQUIRED)
set(qdl_changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog.Debian.gz)
add_custom_command(OUTPUT ${qdl_changelog}
    COMMAND ${QDL_GZIP} -9nc ${CMAKE_CURRENT_SOURCE_DIR}/debian/changelog > ${qdl_changelog}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/debian/changelog)
add_custom_target(debian_changelog ALL DEPENDS ${qdl_changelog})
while(qdl_packages)
    list(POP_FRONT qdl_packages component package)
    install(FILES debian/copyright ${qdl_changelog}
            DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
    # lintian's overrides, each with its reason written beside it.
    install(FILES debian/lintian/${package} DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
            COMPONENT ${component})
    string(TOUPPER ${component} upper)
    set(CPACK_DEBIAN_${upper}_PACKAGE_NAME ${package})
endwhile()

set(CPACK_PACKAGE_NAME quorvane-datalogger)
set(CPACK_PACKAGE_VENDOR Quorvane)
set(CPACK_PACKAGE_CONTACT "Quorvane <support@quorvane.invalid>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_HOMEPAGE_URL https://datalogger.quorvane.example/)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL cli desktop sim)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${QDL_DEBIAN_REVISION})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
string(TOUPPER "${CMAKE_BUILD_TYPE}" qdl_build_type)
# CPack moves the symbols of unstripped programs into the -dbgsym package and strips them;
# without debug information it strips them itself.
if("${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${qdl_build_type}}" MATCHES "(^| )-g")
    set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
    set(CPACK_STRIP_FILES OFF)
else()
    set(CPACK_STRIP_FILES ON)
endif()

# Descriptions: the first line is the summary; the others are one paragraph that apt
# wraps (CPack puts one blank before each line; a line that starts with a blank would be
# shown as fixed text).
set(CPACK_COMPONENT_CLI_DEPENDS)
set(CPACK_DEBIAN_CLI_DESCRIPTION "Data logger software: command line and udev rule
datalogger-cli finds carbon dioxide, temperature and humidity, thermocouple and
illuminance data loggers behind their CP210x USB-serial bridge, downloads their
memory into data files, shows and exports recordings as text, CSV, JSON or
workbooks, prints and plots them, and writes new settings into the loggers.
It needs no desktop: for scripts, servers and small headless computers.
Its watch archives every logger plugged in, indexed in SQLite or PostgreSQL.
The package's udev rule gives the logged-in user access to the loggers' ports.")
# The watch's archive index: Qt SQL loads its database drivers as plugins, which the
# programs' library list cannot show. SQLite is the default index; PostgreSQL is for a
# shared one.
set(CPACK_DEBIAN_CLI_PACKAGE_DEPENDS "libqt6sql6-sqlite")
set(CPACK_DEBIAN_CLI_PACKAGE_SUGGESTS "libqt6sql6-psql")
set(CPACK_DEBIAN_CLI_PACKAGE_CONTROL_EXTRA
    ${CMAKE_CURRENT_SOURCE_DIR}/debian/postinst ${CMAKE_CURRENT_SOURCE_DIR}/debian/postrm)

set(CPACK_COMPONENT_DESKTOP_DEPENDS cli)
set(CPACK_DEBIAN_DESKTOP_DESCRIPTION "Data logger software for Linux desktops
Datalogger finds carbon dioxide, temperature and humidity, thermocouple and
illuminance data loggers behind their CP210x USB-serial bridge, downloads their
memory and shows each recording as a graph, a list and a summary; it saves,
prints and exports recordings and writes new settings into the loggers.
Fetchbench reads a 590QX-family logger's whole memory with the raw fetch
exchange. Includes the desktop entries, the data file type, icons and the
user guide.")
# The desktops' platform plugins (Wayland, themes); the libraries come from the programs.
set(CPACK_DEBIAN_DESKTOP_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_DESKTOP_PACKAGE_RECOMMENDS "xdg-utils, fonts-liberation2")

set(CPACK_DEBIAN_SIM_DESCRIPTION "Data logger emulator for testing without hardware
loggersim emulates one Quorvane data logger of a chosen model on a
pseudo-terminal, with a generated memory, until it is interrupted; it prints
every frame it serves. Scripts that drive datalogger-cli can be tested with it
on machines without a logger.")
set(CPACK_DEBIAN_SIM_PACKAGE_SECTION devel)
include(CPack)
