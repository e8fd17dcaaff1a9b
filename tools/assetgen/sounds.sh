#!/bin/sh
# Speaks and synthesises every sound of the game into OUTDIR:
#   the tile and claim announcements %d_%s_%d.wav (dialect 0/1, voice 1 male / 2 female),
#   the spoken chat phrases 1000-1023.wav (male) and 2000-2023.wav (female),
#   the ten effects, the piano notes sound_14.mp3 .. sound_26.mp3 and backmusic.mp3.
# Usage: sounds.sh OUTDIR WORKDIR. Every sox run is repeatable (-R, no dither), so the same
# tools give the same bytes.
set -eu

out=${1:?OUTDIR}
# Scratch files go to a folder of our own inside WORKDIR, emptied first.
work=${2:?WORKDIR}/voices
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
mkdir -p "$out" "$work"

. "$here/soxlib.sh"

# Voices. Mandarin (prefix 1) and the dialect set (prefix 0): no synthesiser speaks the
# Xiangyang dialect, so the dialect set is Mandarin in distinct voice variants, lower and
# slower, so a player hears which setting is on.
voice_args() { # dialect gender
    case "$1$2" in
        11) echo "-v cmn-latn-pinyin+m3 -p 42 -s 165" ;;
        12) echo "-v cmn-latn-pinyin+f2 -p 62 -s 165" ;;
        01) echo "-v cmn-latn-pinyin+m7 -p 30 -s 145" ;;
        02) echo "-v cmn-latn-pinyin+f4 -p 52 -s 145" ;;
    esac
}

# speak TEXT DIALECT GENDER OUTFILE: speech trimmed of leading and trailing silence,
# levelled so that every announcement is equally loud.
speak() {
    # shellcheck disable=SC2046
    espeak-ng $(voice_args "$2" "$3") -w "$work/raw.wav" "$(spoken_text "$1")"
    $SOX "$work/raw.wav" "$work/trimmed.wav" \
        silence 1 0.02 0.5% reverse silence 1 0.02 0.5% reverse pad 0.03 0.05
    level "$work/trimmed.wav" "$4"
}

# The text as it is said: marks the synthesiser would spell out are dropped, and the
# chat shorthand GG / MM (brother / sister) is said as the words it stands for.
spoken_text() {
    printf '%s' "$1" | sed 's/[~⋯]//g; s/GG/哥哥/g; s/MM/妹妹/g'
}

announcement_text() {
    case "$1" in
        capao) echo "擦炮" ;;
        CHI_HU) echo "胡了" ;;
        F_1) echo "红中" ;;
        F_2) echo "发财" ;;
        F_3) echo "白板" ;;
        GANG) echo "杠" ;;
        PENG) echo "碰" ;;
        REPLACE) echo "补牌" ;;
        TING) echo "听牌" ;;
        S_*) echo "$(numeral "${1#S_}")条" ;;
        T_*) echo "$(numeral "${1#T_}")筒" ;;
    esac
}

numeral() {
    echo "一 二 三 四 五 六 七 八 九" | cut -d' ' -f"$1"
}

announcement_names() {
    echo capao CHI_HU F_1 F_2 F_3 GANG PENG REPLACE
    for n in 1 2 3 4 5 6 7 8 9; do echo "S_$n"; done
    for n in 1 2 3 4 5 6 7 8 9; do echo "T_$n"; done
    echo TING
}

for dialect in 0 1; do
    for gender in 1 2; do
        for name in $(announcement_names); do
            speak "$(announcement_text "$name")" "$dialect" "$gender" \
                "$out/${dialect}_${name}_${gender}.wav"
        done
    done
done

# Chat phrases: lines 0-11 of the phrase file are the dialect list, 12-23 the Mandarin one;
# clip g0ii.wav speaks phrase ii in voice g.
i=0
while IFS= read -r phrase; do
    if [ "$i" -lt 12 ]; then dialect=0; else dialect=1; fi
    for gender in 1 2; do
        speak "$phrase" "$dialect" "$gender" "$out/$(printf '%d%03d' "$gender" "$i").wav"
    done
    i=$((i + 1))
done < "$here/../../Classes/view/ChatPhrases.txt"

"$here/effects.sh" "$out" "${2}"
