#!/bin/sh
# Starts the installed game with the pictures and sounds installed beside it.
TILEWRIGHT_RESOURCES=${TILEWRIGHT_RESOURCES:-/usr/share/tilewright}
export TILEWRIGHT_RESOURCES
exec /usr/lib/tilewright/tilewright "$@"
