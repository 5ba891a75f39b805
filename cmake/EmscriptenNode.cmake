# SPDX-License-Identifier: GPL-2.0-or-later
# emcc runs node scripts at link time that import Debian's node modules (acorn), which node finds
# only through NODE_PATH. The configured folder remembers it, so that any way of building the
# folder links, not only the build preset.
set(KROMBIX_NODE_PATH "$ENV{NODE_PATH}" CACHE PATH "Where node finds the modules emcc imports")
if(NOT KROMBIX_NODE_PATH AND EXISTS /usr/share/nodejs/acorn)
    set_property(CACHE KROMBIX_NODE_PATH PROPERTY VALUE /usr/share/nodejs)
endif()
if(KROMBIX_NODE_PATH)
    set(CMAKE_C_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${KROMBIX_NODE_PATH})
    set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${KROMBIX_NODE_PATH})
endif()
