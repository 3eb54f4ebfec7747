#!/usr/bin/env python3
"""Size, picture quality and speed of the 1080p profiles against the 1080p H.264 profile, in one run.

  bench/codec_quality.py [--app build/app] [--seconds 20] [--work DIR] [--repeats N]
                         [--profiles "HD 1080p HEVC Video (*.mp4)",...]

The clip is made at run time: a zoom into the Mandelbrot set with moving grain, 1920x1080 at
29.97 fps, kept nearly lossless so that every profile starts from the same pictures. Each profile
converts it through ferrowind-cli convert (its own encoder words and presets); the conversions take
turns over the rounds and each keeps its best wall time. For each profile the script prints the
file size, the SSIM of the output against the source (ffmpeg's ssim filter over every frame) and
the speed, with the ratios against the H.264 profile. Goals: size <= 0.70, SSIM >= the H.264
profile's, speed >= 0.50.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from convert_speed import profile_index

BASELINE = "HD 1080p H.264 Video (*.mp4)"
PROFILES = [
    "HD 1080p HEVC Video (*.mp4)",
    "AV1 1080p Video (*.mp4)",
    "VP9 1080p Video (*.webm)",
]


def run(args):
    subprocess.run(args, check=True, stdout=subprocess.PIPE, stderr=subprocess.PIPE)


def make_clip(path, seconds):
    source = ("mandelbrot=size=1920x1080:rate=30000/1001:start_scale=3:end_scale=0.3:maxiter=200,"
              "noise=alls=10:allf=t+u,format=yuv420p")
    run(["ffmpeg", "-y", "-nostdin", "-loglevel", "error", "-f", "lavfi", "-i", source,
         "-f", "lavfi", "-i", f"sine=frequency=440:sample_rate=48000:duration={seconds}",
         "-t", str(seconds), "-c:v", "libx264", "-preset", "ultrafast", "-crf", "8",
         "-c:a", "pcm_s16le", path])


def ssim(output, source):
    report = subprocess.run(["ffmpeg", "-nostdin", "-i", output, "-i", source, "-lavfi", "[0:v][1:v]ssim",
                             "-f", "null", "-"], check=True, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE).stderr.decode()
    found = re.findall(r"All:([0-9.]+)", report)
    if not found:
        sys.exit(f"no SSIM for {output}")
    return float(found[-1])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", default=os.path.join(os.path.dirname(__file__), "..", "build", "app"))
    parser.add_argument("--seconds", type=int, default=20)
    parser.add_argument("--work")
    parser.add_argument("--repeats", type=int, default=1)
    parser.add_argument("--profiles", default=",".join(PROFILES))
    a = parser.parse_args()
    cli = os.path.abspath(os.path.join(a.app, "ferrowind-cli"))
    work = a.work or tempfile.mkdtemp(prefix="ferrowind-codecs-")
    os.makedirs(work, exist_ok=True)
    clip = os.path.join(work, f"mandelbrot{a.seconds}.mkv")
    if not os.path.exists(clip):
        make_clip(clip, a.seconds)

    names = [BASELINE] + [n for n in a.profiles.split(",") if n]
    best = {n: None for n in names}
    outputs = {}
    for _ in range(max(1, a.repeats)):
        for name in names:
            folder = os.path.join(work, f"out{names.index(name)}")
            shutil.rmtree(folder, ignore_errors=True)
            os.makedirs(folder)
            start = time.monotonic()
            printed = subprocess.run([cli, "convert", clip, "--profile", str(profile_index(cli, name)),
                                      "--output", folder], check=True, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE).stdout.decode().strip()
            seconds = time.monotonic() - start
            if best[name] is None or seconds < best[name]:
                best[name] = seconds
            outputs[name] = printed.splitlines()[-1]

    base_size = os.path.getsize(outputs[BASELINE])
    base_ssim = ssim(outputs[BASELINE], clip)
    base_time = best[BASELINE]
    print(f"{a.seconds} s of 1920x1080 at 29.97 fps, best of {max(1, a.repeats)} round(s)")
    print(f"{'profile':32} {'MB':>7} {'size':>6} {'SSIM':>8} {'seconds':>8} {'speed':>6}  goals")
    for name in names:
        size = os.path.getsize(outputs[name])
        quality = base_ssim if name == BASELINE else ssim(outputs[name], clip)
        size_ratio = size / base_size
        speed_ratio = base_time / best[name]
        verdict = "" if name == BASELINE else "  ".join([
            "size ok" if size_ratio <= 0.70 else "size MISSED",
            "SSIM ok" if quality >= base_ssim else "SSIM MISSED",
            "speed ok" if speed_ratio >= 0.50 else "speed MISSED"])
        print(f"{name:32} {size / 1e6:7.2f} {size_ratio:6.2f} {quality:8.5f} {best[name]:8.1f} "
              f"{speed_ratio:6.2f}  {verdict}")


if __name__ == "__main__":
    main()
