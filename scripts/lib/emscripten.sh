# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the web edition's scripts: the environment Debian's emscripten
# needs to compile and to run what it compiled under Node.js.

# emcc's JavaScript tools load Debian's node modules (acorn and others); a
# Node.js that is not Debian's own does not look for them there.
export NODE_PATH="/usr/share/nodejs:/usr/lib/nodejs${NODE_PATH:+:$NODE_PATH}"

# Node.js 18 and later has fetch(), and emscripten's glue then tries to fetch
# its .wasm file by URL, which Node.js cannot do for a file path; without
# fetch the glue reads the file. This matters to configure's test programs
# and to the unit tests run under Node.js.
node_without_fetch=(node --no-experimental-fetch)
