#!/bin/sh
# Makes data/Complete.wav, the sound played after each converted file: two
# soft rising tones with a short fade, 0.6 seconds, 22050 Hz mono.
set -eu
cd "$(dirname "$0")/.."
ffmpeg -y -loglevel error \
  -f lavfi -i "sine=frequency=880:sample_rate=22050:duration=0.25" \
  -f lavfi -i "sine=frequency=1320:sample_rate=22050:duration=0.35" \
  -filter_complex "[0]afade=t=out:st=0.15:d=0.1,volume=0.5[a];[1]afade=t=in:d=0.02,afade=t=out:st=0.15:d=0.2,volume=0.5[b];[a][b]concat=n=2:v=0:a=1" \
  -ac 1 -c:a pcm_s16le data/Complete.wav
