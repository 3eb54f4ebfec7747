#!/bin/sh
# Makes data/oldfilm.dat, the texture clip of the old-film effect, from
# FFmpeg's own sources and filters: a warm paper tone with moving grain,
# dark dust specks, a soft vignette and a flicker. The effect multiplies each
# frame into the picture, so the clip stays bright. Every periodic part of it
# repeats within the clip's 4 seconds, so that it loops without a jump.
set -eu
out="${1:-$(dirname "$0")/../data/oldfilm.dat}"
size=160x120
rate=12.5
seconds=4

filters="noise=alls=24:allf=t+u,\
geq=lum='if(lt(random(1),0.0012),55,lum(X,Y))':cb='cb(X,Y)':cr='cr(X,Y)',\
gblur=sigma=0.6,\
vignette=angle=PI/4.5,\
eq=brightness='0.035*sin(2*PI*t*1.25)+0.02*sin(2*PI*t*3.5)':eval=frame,\
format=yuvj420p"

ffmpeg -y -nostdin -loglevel error \
  -f lavfi -i "color=c=0xF2E6CF:size=${size}:rate=${rate}:duration=${seconds}" \
  -vf "$filters" -an -c:v mjpeg -q:v 5 -f avi "$out"
echo "$out: $(wc -c < "$out") bytes"
