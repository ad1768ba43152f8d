#!/usr/bin/env bash
# Draws the same three-outline picture (IPAPGothic at 133 px, outline half-widths 18, 12 and 6 and
# the face grown by 1, on 1200 x 300) with glyfana-render, ImageMagick and Pillow, and prints how
# long each takes as a whole process, start-up included. Pillow's time inside one process follows.
#
#   bench/peers.sh [RUNS]      GLYFANA_RENDER=path/to/glyfana-render to measure another build
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
render=${GLYFANA_RENDER:-$root/build/release/src/cli/glyfana-render}
runs=${1:-20}
text='装飾文字ABCあいう'

if [[ ! -x $render ]]; then
    echo "peers.sh: no glyfana-render at $render (build it, or set GLYFANA_RENDER)" >&2
    exit 1
fi
font_file=$(fc-match -f '%{file}' IPAPGothic)
if [[ $font_file != *ipagp* ]]; then
    echo "peers.sh: IPAPGothic is not installed (fonts-ipafont-gothic)" >&2
    exit 1
fi
# Debian's own binary: a convert earlier on the PATH may be a wrapper that would be timed too.
magick=$(command -v convert-im6.q16 || command -v magick || command -v convert)
# Debian's python3-pil belongs to the system's Python, which a Python manager may hide.
python=""
for candidate in /usr/bin/python3 python3; do
    if "$candidate" -c 'import PIL' 2>/dev/null; then
        python=$(command -v "$candidate")
        break
    fi
done
if [[ -z $python ]]; then
    echo "peers.sh: Pillow is not installed (python3-pil)" >&2
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The three-outline preset: ground lavender, then white, blue, white, and the face in red.
glyfana=("$render" --text "$text" --type 1 --bordering 10 --size 100 --canvas 1200x300 --font IPAPGothic
    -o "$work/glyfana.bmp")
# A stroke is centred on the outline, so a half-width h is a stroke width of 2h.
imagemagick=("$magick" -size 1200x300 'xc:rgb(130,130,255)' -font "$font_file" -pointsize 133 -density 72
    -gravity center
    -fill white -stroke white -strokewidth 36 -annotate +0+0 "$text"
    -fill blue -stroke blue -strokewidth 24 -annotate +0+0 "$text"
    -fill white -stroke white -strokewidth 12 -annotate +0+0 "$text"
    -fill red -stroke red -strokewidth 2 -annotate +0+0 "$text"
    "BMP3:$work/imagemagick.bmp")
cat >"$work/pillow.py" <<'PY'
import sys
import time

from PIL import Image, ImageDraw, ImageFont

LAYERS = ((18, (255, 255, 255)), (12, (0, 0, 255)), (6, (255, 255, 255)), (1, (255, 0, 0)))


def picture(font, text):
    image = Image.new("RGB", (1200, 300), (130, 130, 255))
    draw = ImageDraw.Draw(image)
    for half_width, colour in LAYERS:
        draw.text((600, 174), text, font=font, fill=colour, anchor="ms", stroke_width=half_width,
                  stroke_fill=colour)
    return image


font_file, text, output = sys.argv[1:4]
font = ImageFont.truetype(font_file, 133)
if len(sys.argv) > 4:
    runs = int(sys.argv[4])
    start = time.perf_counter()
    for _ in range(runs):
        picture(font, text)
    print(f"Pillow in-process: {(time.perf_counter() - start) / runs * 1000:.1f} ms a picture (drawing only)")
else:
    picture(font, text).save(output)
PY
pillow=("$python" "$work/pillow.py" "$font_file" "$text" "$work/pillow.bmp")

quoted() {
    local word line=""
    for word in "$@"; do line+="$(printf '%q' "$word") "; done
    printf '%s' "${line% }"
}

echo "machine: $(nproc) processors, $(uname -m); $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "glyfana-render: $render"
if command -v hyperfine >/dev/null; then
    hyperfine --shell=none --warmup 3 --runs "$runs" \
        -n glyfana-render "$(quoted "${glyfana[@]}")" \
        -n ImageMagick "$(quoted "${imagemagick[@]}")" \
        -n Pillow "$(quoted "${pillow[@]}")"
else
    for name in glyfana imagemagick pillow; do
        declare -n command="$name"
        "${command[@]}" >/dev/null
        start=$(date +%s.%N)
        for ((i = 0; i < runs; i++)); do "${command[@]}" >/dev/null; done
        end=$(date +%s.%N)
        awk -v name="$name" -v s="$start" -v e="$end" -v n="$runs" \
            'BEGIN { printf "%-12s %8.1f ms a process (mean of %d)\n", name, (e - s) / n * 1000, n }'
        unset -n command
    done
fi
"$python" "$work/pillow.py" "$font_file" "$text" "$work/unused.bmp" "$runs"
