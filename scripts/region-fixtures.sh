#!/usr/bin/env bash
# Regenerates the region shape fixtures in tests/fixtures/regions/: the platform's own masks of rounded
# rectangles and polygons, which tests/raster/region_shapes_test.cpp compares our shapes with. Each case
# below is one line "NAME WIDTH HEIGHT SHAPE...", in the shape language of the region oracle:
#   rr L T R B ELLIPSE_W ELLIPSE_H  |  poly N x1 y1 ... xN yN  (nonzero winding)
# Each fixture is a binary PBM (P4) whose comment line holds the shape, so the test needs no other table.
#
# Needs the platform oracle (ORACLE, default /work/shared/oracle/region-mask) and so mingw-w64 and wine;
# neither the tests nor the build need them. Usage: scripts/region-fixtures.sh [ORACLE]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
oracle=${1:-${ORACLE:-/work/shared/oracle/region-mask}}
out=$root/tests/fixtures/regions
mkdir -p "$out"

cases=$(cat <<'CASES'
rr-odd-sizes 20 12 rr 2 1 17 11 8 6
rr-curved-reveal 160 120 rr -320 -5 80 125 320 320
rr-curved-reveal-late 160 120 rr -250 -5 150 125 320 320
rr-ellipse-wider-than-box 40 24 rr 2 2 38 20 60 12
rr-ellipse-taller-than-box 30 40 rr 3 2 25 38 10 70
rr-ellipse-is-box-even 40 30 rr 0 0 40 30 40 30
rr-ellipse-is-box-odd 41 41 rr 0 0 41 41 41 41
rr-tiny-ellipse 12 10 rr 1 1 11 9 3 3
rr-huge-ellipse 64 48 rr -300 -200 364 248 4000 4000
rr-reversed-corners 24 20 rr 22 18 2 1 9 7
rr-centre-circle 96 72 rr 18 6 78 66 60 60
rr-narrow-tip 20 50 rr 2 1 18 49 6 47
rr-near-tie 24 12 rr 1 1 21 11 4 7
rr-flat-ellipse 124 18 rr 2 2 122 16 117 10
rr-tall-sides 24 60 rr 2 2 22 58 19 51
rr-ellipse-is-box-large 240 180 rr 0 0 240 180 240 180
poly-steep-triangle 16 60 poly 3 5 0 9 59 2 59
poly-shallow-triangle 100 20 poly 3 0 5 99 0 60 19
poly-concave 50 50 poly 6 2 2 47 5 25 20 45 46 5 40 20 22
poly-pentagram 60 60 poly 5 30 0 48 58 0 20 60 20 12 58
poly-bowtie 40 30 poly 4 0 0 39 29 39 0 0 29
poly-points-outside 40 40 poly 3 -100 -20 140 10 20 300
poly-star-turned 64 48 poly 8 -8 20 26 9 33 -30 38 17 74 30 35 38 29 80 23 33
CASES
)

while read -r name width height shape; do
  [ -n "$name" ] || continue
  # shellcheck disable=SC2086
  "$oracle" "$width" "$height" $shape | python3 -c '
import sys
shape, target = sys.argv[1], sys.argv[2]
tokens = sys.stdin.read().split()
assert tokens[0] == "P1", "the oracle did not print a plain PBM"
width, height = int(tokens[1]), int(tokens[2])
bits = "".join(tokens[3:])
assert len(bits) == width * height, "the oracle printed a short mask"
rows = bytearray()
for y in range(height):
    row = bits[y * width:(y + 1) * width].ljust((width + 7) // 8 * 8, "0")
    rows += bytes(int(row[i:i + 8], 2) for i in range(0, len(row), 8))
with open(target, "wb") as f:
    f.write(b"P4\n# " + shape.encode() + b"\n" + f"{width} {height}\n".encode() + bytes(rows))
' "$shape" "$out/$name.pbm"
  echo "$name"
done <<<"$cases"
