# The Debian package: `bash scripts/package` builds it with CPack into build/package/.
# The runtime libraries it depends on (the SDL2 runtime, the C and C++ libraries) are read
# from the executables by dpkg-shlibdeps, so the Depends line matches what was linked.
set(CPACK_PACKAGE_NAME simdisque)
set(CPACK_PACKAGE_VENDOR simdisque)
set(CPACK_PACKAGE_CONTACT "simdisque <dev@simdisque.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "disk-arm scheduling strategies side by side, for OS courses")
# Debian wants the long description's lines under 80 columns, each after a leading blank.
set(CPACK_PACKAGE_DESCRIPTION
    "simdisque lets students and teachers of operating systems watch the FIFO,\n"
    "PCTR (shortest seek time first) and SCAN disk-arm scheduling strategies\n"
    "serve the same timed requests side by side on identical virtual disks,\n"
    "and compare their times. The interface is in French (in English with\n"
    "--lang en), with 320x200 VGA screens and 80x25 text screens, driven by\n"
    "the keyboard only.\n"
    "\n"
    "simdisque-batch runs the same engine on a request file without the\n"
    "screens, with further policies (LOOK, C-SCAN, C-LOOK, shortest\n"
    "positioning time), textbook queues and an exercise generator, and prints\n"
    "a table, JSON or CSV, with the heads' paths as CSV or as an SVG chart.\n"
    "\n"
    "simdisque-lab runs thirteen policies on a modelled disk (a seek curve, a\n"
    "turning platter, transfer times) or on a real drive as DiskSim's files\n"
    "describe it (eight measured drives ship with it), under generated\n"
    "workloads, request files or block traces, holds a drive against its\n"
    "measured trace, and reports response-time percentiles, distributions,\n"
    "load curves with confidence intervals, and homework with its answers.\n"
    "\n"
    "The Python module simdisque runs both from a notebook, with their figures\n"
    "as numpy arrays and pandas DataFrames, and load-curve sweeps on a Dask\n"
    "cluster.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT) # simdisque_VERSION-RELEASE_ARCH.deb
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(SIMDISQUE_PYTHON)
  # The Python module is built for one interpreter version (its file name carries the ABI);
  # its results come as numpy arrays and DataFrames; sweeps on a cluster use Dask.
  math(EXPR python_next "${SIMDISQUE_PYTHON_MINOR} + 1")
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "python3 (>= 3.${SIMDISQUE_PYTHON_MINOR}), python3 (<< 3.${python_next}), python3-numpy, python3-pandas")
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "python3-distributed, python3-matplotlib")
endif()

# Debian's documentation of the package: its copyright file, its changelog gzipped as
# Debian installs it (-n: no name or time stamp inside), and what lintian need not say. The changelog's newest entry must
# be the version being packaged.
set(debian_version "${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}")
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/debian/changelog changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^simdisque \\(${debian_version}\\) ")
  message(FATAL_ERROR "cmake/debian/changelog begins \"${changelog_head}\", not version ${debian_version}")
endif()
set(changelog_gz ${CMAKE_BINARY_DIR}/changelog.Debian.gz)
add_custom_command(OUTPUT ${changelog_gz}
  COMMAND gzip -9n -c ${CMAKE_CURRENT_LIST_DIR}/debian/changelog > ${changelog_gz}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/debian/changelog)
add_custom_target(simdisque-changelog ALL DEPENDS ${changelog_gz})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/copyright ${changelog_gz}
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME simdisque)

include(CPack)
