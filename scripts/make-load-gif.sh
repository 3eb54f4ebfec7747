#!/bin/sh
# Makes data/Load.gif, the wait window's 331 x 10 animation: teal stripes
# running to the right in a dark groove, 12 frames of 100 ms that loop
# without a seam (the stripes move one period, 24 pixels, per loop).
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
out="${1:-$here/data/Load.gif}"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Phase of a pixel along a diagonal stripe; N is the frame number.
phase='mod(X+Y*1.5-N*2+240,24)'
# Stripe (1) or gap (0), softened over one pixel at both edges.
stripe="clip(min(${phase}-1,12-${phase}),0,1)"
# Vertical shading: brighter in the middle rows, darker at the edges.
shade='(1-abs(Y-4.5)/9)'
ffmpeg -v error -y -f lavfi -i "color=c=black:s=331x10:r=10:d=1.2,format=rgb24" \
  -vf "format=rgb24,geq=r='(27+(46-27)*${stripe})*${shade}*1.6':g='(143+(205-143)*${stripe})*${shade}*1.25':b='(133+(190-133)*${stripe})*${shade}*1.25',palettegen=max_colors=64:stats_mode=full" \
  "$tmp/palette.png"
ffmpeg -v error -y -f lavfi -i "color=c=black:s=331x10:r=10:d=1.2,format=rgb24" -i "$tmp/palette.png" \
  -filter_complex "[0:v]format=rgb24,geq=r='(27+(46-27)*${stripe})*${shade}*1.6':g='(143+(205-143)*${stripe})*${shade}*1.25':b='(133+(190-133)*${stripe})*${shade}*1.25'[v];[v][1:v]paletteuse=dither=none" \
  -loop 0 "$out"
echo "$out"
