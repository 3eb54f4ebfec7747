#!/usr/bin/env python3
"""Preview player speed, in one run under one private X server (Xvfb, Mesa's software OpenGL):

  bench/player_speed.py [--build build] [--work DIR] [--rounds N]

  first frame   Play to the first frame on the Display panel, 720p H.264 MP4, against the mpv
                program (Debian package mpv) from its start to its first frame of the same file
                (goal: ours / mpv <= 1.00, medians of N rounds taken in turns)
  playback      30 s of 1080p30 H.264 in the panel: libmpv's dropped-frame counters
                (goal: <= 1 % of the frames)
  drag seeks    the waited seek of each step of a position-bar drag over a 720p H.264 file with
                2-second key-frame spacing, 50 steps (goal: median <= 100 ms; p95 reported)
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def make_clip(path, seconds, size, fps, gop):
    if os.path.exists(path):
        return
    subprocess.run(["ffmpeg", "-y", "-loglevel", "error",
                    "-f", "lavfi", "-i", f"testsrc2=size={size}:rate={fps}:duration={seconds}",
                    "-f", "lavfi", "-i", f"sine=frequency=440:duration={seconds}",
                    "-c:v", "libx264", "-preset", "veryfast", "-g", str(gop), "-keyint_min", str(gop),
                    "-sc_threshold", "0", "-pix_fmt", "yuv420p", "-c:a", "aac", "-t", str(seconds), path],
                   check=True)


def under_xvfb(env):
    """Starts a private X server; returns (process, display)."""
    for number in range(90, 140):
        if os.path.exists(f"/tmp/.X{number}-lock"):
            continue
        server = subprocess.Popen(["Xvfb", f":{number}", "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            if os.path.exists(f"/tmp/.X11-unix/X{number}"):
                env["DISPLAY"] = f":{number}"
                return server
            time.sleep(0.05)
        server.kill()
    sys.exit("no X server could start")


def mpv_first_frame(clip, env):
    """Milliseconds from starting the mpv program to its log line for the first frame shown.
    Xvfb offers only Mesa's software OpenGL, which mpv refuses unless --gpu-sw allows it."""
    start = time.monotonic()
    process = subprocess.Popen(["mpv", "--no-config", "--vo=gpu", "--gpu-api=opengl", "--gpu-sw=yes", "--ao=null", "--msg-level=all=v",
                                "--really-quiet=no", "--pause=no", "--hwdec=no", clip],
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env, text=True)
    seen = None
    for line in process.stdout:
        if "first video frame after restart shown" in line:
            seen = time.monotonic() - start
            break
    process.kill()
    process.wait()
    if seen is None:
        sys.exit("mpv showed no frame")
    return seen * 1000.0


def ours(bench, args, env):
    out = subprocess.run([bench] + args, check=True, stdout=subprocess.PIPE, env=env, text=True).stdout
    return json.loads(out.strip().splitlines()[-1])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build")
    parser.add_argument("--work", default=None)
    parser.add_argument("--rounds", type=int, default=7)
    options = parser.parse_args()
    if not shutil.which("mpv"):
        sys.exit("the anchor needs the mpv program: apt-get install mpv")
    bench = os.path.join(options.build, "bench", "bench_player")
    work = options.work or tempfile.mkdtemp(prefix="player-bench-")
    os.makedirs(work, exist_ok=True)
    clip720 = os.path.join(work, "h264-720p-gop2s.mp4")
    clip1080 = os.path.join(work, "h264-1080p30.mp4")
    make_clip(clip720, 60, "1280x720", 30, 60)
    make_clip(clip1080, 32, "1920x1080", 30, 60)

    env = dict(os.environ, QT_QPA_PLATFORM="xcb", LIBGL_ALWAYS_SOFTWARE="1")
    env.setdefault("XDG_RUNTIME_DIR", tempfile.mkdtemp(prefix="xdg-"))
    server = under_xvfb(env)
    try:
        # Rounds in turns, so that the machine's noise falls on both alike.
        anchor, mine = [], []
        for _ in range(options.rounds):
            anchor.append(mpv_first_frame(clip720, env))
            mine.append(ours(bench, ["first-frame", clip720, "1"], env)["median_ms"])
        ratios = [m / a for m, a in zip(mine, anchor)]
        print(f"first frame, 720p H.264: ours {statistics.median(mine):.0f} ms, "
              f"mpv {statistics.median(anchor):.0f} ms, ours/mpv {statistics.median(ratios):.2f} "
              f"(median of {options.rounds} paired rounds; goal <= 1.00)")
        play = ours(bench, ["playback", clip1080, "30"], env)
        print(f"playback, 30 s 1080p30: {play['dropped']} of {play['frames']} frames dropped "
              f"({play['dropped_percent']:.2f} %; goal <= 1 %), {play['frames_on_panel']} drawn on the panel")
        drag = ours(bench, ["drag", clip720, "50"], env)
        print(f"drag seeks, 720p, 2 s key frames: median {drag['median_ms']:.1f} ms, "
              f"p95 {drag['p95_ms']:.1f} ms over 50 (goal: median <= 100 ms)")
    finally:
        server.kill()
        server.wait()


if __name__ == "__main__":
    main()
