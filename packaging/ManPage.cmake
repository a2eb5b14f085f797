# Writes a program's manual page, gzipped, from its --help and --version
# (help2man) and the sections of its include file.
#   cmake -DHELP2MAN=... -DPROGRAM=<program file> -DSUMMARY=<NAME line>
#         -DINCLUDE=<.h2m> -DCOMPONENT=<installed component path>
#         -DDATE=<seconds since 1970> -DGZIP=... -DOUTPUT=<page.1.gz>
#         -P ManPage.cmake
# The page is dated DATE (the changelog's latest entry), so every build of
# a version writes the same page.
cmake_minimum_required(VERSION 3.22)
# The help names the default component where the program found it, in the
# build tree; the page names where the installed program finds it.
set(ENV{SOURCE_DATE_EPOCH} ${DATE})
set(page ${OUTPUT})
string(REGEX REPLACE "\\.gz$" "" page "${page}")
execute_process(
  COMMAND ${HELP2MAN} --no-info --section=1 --name=${SUMMARY} --include=${INCLUDE} ${PROGRAM}
  OUTPUT_VARIABLE text
  ERROR_VARIABLE errors
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "help2man failed for ${PROGRAM}: ${errors}")
endif()
# In the page, a path is roff text: its hyphens are escaped and it is not
# hyphenated (\%); the help's line break may fall anywhere after "default:".
string(REPLACE "-" "\\-" component "${COMPONENT}")
string(REGEX REPLACE "\\(default:[^)]*\\)" "(default: @component@)" text "${text}")
string(REPLACE "@component@" "\\fI\\%${component}\\fP" text "${text}")
get_filename_component(build_bin ${PROGRAM} DIRECTORY)
string(REPLACE "-" "\\-" build_bin_roff "${build_bin}")
foreach(leak "${build_bin}" "${build_bin_roff}")
  string(FIND "${text}" "${leak}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the manual page of ${PROGRAM} names the build tree")
  endif()
endforeach()
file(WRITE ${page} "${text}")
execute_process(COMMAND ${GZIP} -9nf ${page} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "gzip failed for ${page}")
endif()
