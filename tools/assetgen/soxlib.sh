# Shared by the sound scripts: repeatable sox and the loudness levelling of every clip.
SOX="sox -R -D -V1"
WAVE="-r 22050 -c 1 -b 16 -e signed-integer"

# level IN OUT [TARGET_RMS]: brings a clip to the same average loudness (RMS) as the
# others, but never lets its peak go above 0.95, so loud and quiet clips even out.
level() {
    stats=$(sox "$1" -n stat 2>&1)
    gain=$(echo "$stats" | awk -v target="${3:-0.17}" '
        /Maximum amplitude/ { peak = $3 }
        /RMS +amplitude/ { rms = $3 }
        END {
            if (rms == 0) { print "silent clip" > "/dev/stderr"; exit 1 }
            g = target / rms
            if (peak * g > 0.95) g = 0.95 / peak
            printf "%.2f", 20 * log(g) / log(10)
        }')
    $SOX "$1" $WAVE "$2" gain "$gain"
}
