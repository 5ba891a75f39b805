# SPDX-License-Identifier: GPL-2.0-or-later
# The service worker lists the files the build names, whatever else the site's folder holds: a
# file left from an earlier build is neither cached nor part of the build's name.
#   cmake -DWRITER=site_worker.cmake -DTEMPLATE=service_worker.js -DWORK=folder -P this
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/site)
file(WRITE ${WORK}/site/page.js "kept")
file(WRITE ${WORK}/site/icon-32.png "kept")
file(WRITE ${WORK}/files.txt "page.js\nicon-32.png\n")

function(write_worker)
    execute_process(COMMAND ${CMAKE_COMMAND} -DSITE=${WORK}/site -DSITE_LIST=${WORK}/files.txt
                            -DTEMPLATE=${TEMPLATE} -P ${WRITER}
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "the worker was not written: ${status}")
    endif()
    file(READ ${WORK}/site/service_worker.js worker)
    set(worker "${worker}" PARENT_SCOPE)
endfunction()

write_worker()
set(clean "${worker}")
file(WRITE ${WORK}/site/renamed_away.js "stale")
write_worker()
if(NOT worker STREQUAL clean)
    message(FATAL_ERROR "a stale file changed the worker:\n${worker}")
endif()
foreach(name page.js icon-32.png)
    string(FIND "${worker}" "'${name}'," at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${name} is not listed:\n${worker}")
    endif()
endforeach()
string(FIND "${worker}" "renamed_away" at)
if(NOT at EQUAL -1)
    message(FATAL_ERROR "the stale file is listed:\n${worker}")
endif()
file(REMOVE_RECURSE ${WORK})
