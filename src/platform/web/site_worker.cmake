# SPDX-License-Identifier: GPL-2.0-or-later
# Writes the site's service worker from its template: the list of the site's files and a build
# name made from all their contents, so that any change to any file makes a new cache.
# SITE_LIST names the site's files, one a line, as the build writes them; LATE_FILES those
# cached when first fetched rather than at install, separated by commas.
#   cmake -DSITE=folder -DSITE_LIST=list.txt [-DLATE_FILES=names] -DTEMPLATE=service_worker.js
#         -P site_worker.cmake
file(STRINGS ${SITE_LIST} names)
list(SORT names)
set(digests "")
set(files "")
foreach(name ${names})
    file(SHA256 ${SITE}/${name} digest)
    string(APPEND digests "${name} ${digest}\n")
    string(APPEND files "    '${name}',\n")
endforeach()
# Files the worker keeps once the page has fetched them count towards the build's name too.
set(late "")
string(REPLACE "," ";" LATE_FILES "${LATE_FILES}")
foreach(name ${LATE_FILES})
    file(SHA256 ${SITE}/${name} digest)
    string(APPEND digests "${name} ${digest} (kept when fetched)\n")
    list(APPEND late "'${name}'")
endforeach()
list(JOIN late ", " late)
string(SHA256 build "${digests}")
string(SUBSTRING ${build} 0 16 build)
file(READ ${TEMPLATE} worker)
string(REPLACE "'@BUILD@'" "'${build}'" worker "${worker}")
string(REPLACE "'@KEPT_WHEN_FETCHED@'" "${late}" worker "${worker}")
string(FIND "${worker}" "    '@FILES@',\n" at)
if(at EQUAL -1)
    message(FATAL_ERROR "${TEMPLATE} has no line '@FILES@', indented by four blanks")
endif()
string(REPLACE "    '@FILES@',\n" "${files}" worker "${worker}")
file(WRITE ${SITE}/service_worker.js.new "${worker}")
file(RENAME ${SITE}/service_worker.js.new ${SITE}/service_worker.js)
