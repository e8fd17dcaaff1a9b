#!/bin/sh
# Runs the command in a network namespace of its own, with only its own loopback up, when the
# system allows one: a test of the server's fixed ports then never meets another program on
# them. Without namespaces (or without ip) the command runs as it is.
IP=$(command -v ip || echo /usr/sbin/ip)
if [ -x "$IP" ] && unshare -rn "$IP" link set lo up 2>/dev/null; then
    exec unshare -rn sh -c '"$0" link set lo up && exec "$@"' "$IP" "$@"
fi
echo "own-loopback: no network namespace here; running on the shared loopback" >&2
exec "$@"
