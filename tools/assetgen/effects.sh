#!/bin/sh
# Synthesises the ten effects, the thirteen piano notes and the background tune with sox.
# Usage: effects.sh OUTDIR WORKDIR. Repeatable: sox -R seeds its noise the same each run.
set -eu

out=${1:?OUTDIR}
work=${2:?WORKDIR}/effects
mkdir -p "$out" "$work"

here=$(cd "$(dirname "$0")" && pwd)
. "$here/soxlib.sh"
RATE="-r 22050 -c 1"
MP3="-r 22050 -c 1 -C 48"

# synth_to FILE CHANNELS SYNTH-AND-EFFECTS...: renders, mixes the channels down to mono and
# levels the result.
synth_to() {
    file=$1 channels=$2
    shift 2
    $SOX -n -r 22050 -c "$channels" "$work/tmp.wav" "$@"
    $SOX "$work/tmp.wav" "$work/mono.wav" remix -
    level "$work/mono.wav" "$file"
}

# One tile knocking on the table: a filtered noise tap with a wooden knock under it.
clack() { # file centre-hz length gain-db
    $SOX -n $RATE "$work/tap.wav" synth "$3" whitenoise band "$2" 900 fade q 0.001 "$3" "$3"
    $SOX -n $RATE "$work/knock.wav" synth "$3" sine "$(($2 / 3))" fade q 0.001 "$3" "$3"
    $SOX -m "$work/tap.wav" "$work/knock.wav" $WAVE "$1" gain -n "$4"
}

clack "$work/clack.wav" 2600 0.09 -1
level "$work/clack.wav" "$out/OUT_CARD.wav"

# Drawing a tile: a soft slide, then a light tap.
$SOX -n $RATE "$work/slide.wav" synth 0.16 pinknoise lowpass 1400 fade h 0.06 0.16 0.08 gain -8
clack "$work/tap2.wav" 3000 0.05 -6
$SOX "$work/slide.wav" "$work/tap2.wav" "$work/draw.wav"
level "$work/draw.wav" "$out/SEND_CARD.wav"

# Dice: a dozen knocks at uneven gaps, getting quieter.
set -- 2200:0.03 3100:0.06 2600:0.03 3400:0.08 2000:0.04 2900:0.06 \
    2400:0.03 3200:0.09 2700:0.05 2300:0.11 3000:0.07 2500:0.12
n=0
parts=""
for knock in "$@"; do
    n=$((n + 1))
    clack "$work/die$n.wav" "${knock%%:*}" 0.05 "-$n"
    $SOX "$work/die$n.wav" "$work/dice$n.wav" pad 0 "${knock##*:}"
    parts="$parts $work/dice$n.wav"
done
# shellcheck disable=SC2086
$SOX $parts "$work/dice.wav"
level "$work/dice.wav" "$out/DRAW_SICE.wav"

# The clock's warning tick: short and bright.
synth_to "$out/GAME_WARN.wav" 2 synth 0.07 sine 1500 sine 3000 fade q 0.001 0.07 0.06

# Jingles, built from plucked notes started one after another (one channel per note).
synth_to "$out/GAME_START.wav" 4 synth 0.9 pluck C5 pluck E5 pluck G5 pluck C6 \
    delay 0 0.12 0.24 0.36 fade q 0.005 0.9 0.3
synth_to "$out/GAME_WIN.wav" 5 synth 1.5 pluck C5 pluck E5 pluck G5 pluck C6 pluck E6 \
    delay 0 0.1 0.2 0.3 0.45 fade q 0.005 1.5 0.5 reverb 30
synth_to "$out/GAME_LOSE.wav" 4 synth 1.3 pluck A4 pluck F4 pluck D4 pluck A3 \
    delay 0 0.2 0.4 0.6 fade q 0.005 1.3 0.4
synth_to "$out/GAME_LOST.wav" 2 synth 1.0 pluck G4 pluck D4 delay 0 0.3 fade q 0.005 1.0 0.4
# The end of a hand: a small gong.
synth_to "$out/GAME_END.wav" 4 synth 1.4 sine 196 sine 392 sine 590 sine 801 \
    fade q 0.003 1.4 1.3 reverb 20
# Auto-play switching: two robot beeps.
$SOX -n $RATE "$work/beep1.wav" synth 0.12 square 660 fade q 0.005 0.12 0.03 gain -10
$SOX -n $RATE "$work/beep2.wav" synth 0.16 square 990 fade q 0.005 0.16 0.05 gain -10
$SOX "$work/beep1.wav" "$work/beep2.wav" "$work/beeps.wav"
level "$work/beeps.wav" "$out/android.wav"

# Piano notes for raising a tile, rising a major scale from C4 (slot 0) to A5 (slot 12).
n=14
for note in C4 D4 E4 F4 G4 A4 B4 C5 D5 E5 F5 G5 A5; do
    $SOX -n -r 22050 -c 2 "$work/note.wav" synth 0.7 pluck "$note" sine "$note" \
        remix 1v0.8,2v0.25 fade q 0.003 0.7 0.5
    level "$work/note.wav" "$work/levelled.wav"
    $SOX "$work/levelled.wav" $MP3 "$out/sound_$n.mp3"
    n=$((n + 1))
done

# Background tune: a calm pentatonic melody of 16 bars over soft bass notes, 32 s, made
# to loop (it ends on the note it starts from).
scale="C4 D4 E4 G4 A4 C5 D5 E5"
melody="0 2 4 3  4 5 4 2  3 2 1 2  0 - 1 2  4 4 5 6  5 4 3 2  3 4 2 1  2 - - -
        5 6 7 6  5 4 5 3  4 3 2 1  2 3 4 -  0 2 4 5  4 3 2 3  1 2 1 0  0 - - -"
bass="C3 A2 G2 C3 C3 A2 G2 C3 A2 G2 E2 G2 C3 A2 G2 C3"
$SOX -n $RATE "$work/rest.wav" trim 0 0.5
n=0
notes=""
for degree in $melody; do
    n=$((n + 1))
    if [ "$degree" = "-" ]; then
        notes="$notes $work/rest.wav"
        continue
    fi
    pitch=$(echo "$scale" | cut -d' ' -f$((degree + 1)))
    $SOX -n $RATE "$work/m$n.wav" synth 0.5 pluck "$pitch" fade q 0.005 0.5 0.1 gain -6
    notes="$notes $work/m$n.wav"
done
# shellcheck disable=SC2086
$SOX $notes "$work/melody.wav"
n=0
bars=""
for root in $bass; do
    n=$((n + 1))
    $SOX -n $RATE "$work/b$n.wav" synth 2 sine "$root" sine "$root" \
        fade h 0.3 2 0.6 gain -16
    bars="$bars $work/b$n.wav"
done
# shellcheck disable=SC2086
$SOX $bars "$work/bass.wav"
$SOX -m "$work/melody.wav" "$work/bass.wav" "$work/tune.wav" reverb 40 50 60 \
    trim 0 32 fade q 0.05 32 0.5 norm -3
$SOX "$work/tune.wav" -r 22050 -c 1 -C 64 "$out/backmusic.mp3"
