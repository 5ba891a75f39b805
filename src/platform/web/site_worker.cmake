# SPDX-License-Identifier: GPL-2.0-or-later
# Writes the site's service worker from its template: the list of the site's files and a build
# name made from all their contents, so that any change to any file makes a new cache.
#   cmake -DSITE=folder -DTEMPLATE=service_worker.js -P site_worker.cmake
file(GLOB names RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM names service_worker.js)
list(SORT names)
set(digests "")
set(files "")
foreach(name ${names})
    if(IS_DIRECTORY ${SITE}/${name})
        continue()
    endif()
    file(SHA256 ${SITE}/${name} digest)
    string(APPEND digests "${name} ${digest}\n")
    string(APPEND files "  '${name}',\n")
endforeach()
string(SHA256 build "${digests}")
string(SUBSTRING ${build} 0 16 build)
file(READ ${TEMPLATE} worker)
string(REPLACE "'@BUILD@'" "'${build}'" worker "${worker}")
string(REPLACE "  '@FILES@',\n" "${files}" worker "${worker}")
file(WRITE ${SITE}/service_worker.js.new "${worker}")
file(RENAME ${SITE}/service_worker.js.new ${SITE}/service_worker.js)
