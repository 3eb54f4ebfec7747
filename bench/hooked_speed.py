#!/usr/bin/env python3
"""The effect hook's cost: a 30-second 1280x720 H.264 clip converted by ferrowind-cli to the
"MP4 Video (*.mp4)" profile without effects and with Brightness 40, in paired rounds (the two
runs of a round back to back, their order swapped every round), on all the machine's cores and
pinned to two (taskset -c 0,1). Prints each round's ratio unhooked time / hooked time, the
median of those ratios (goal >= 0.92 in both), the output pixel formats (the same), the load
(uptime) before and after, and what the effect stage did per picture (bench_encoder_speed).

  bench/hooked_speed.py [--app build/app] [--bench build/bench] [--seconds 30] [--rounds 7]
                        [--work DIR] [--only all|pinned]
"""
import argparse
import json
import shlex
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def run(args):
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def uptime():
    return subprocess.check_output(["uptime"]).decode().strip()


def make_clip(path, seconds):
    run(["ffmpeg", "-y", "-nostdin", "-loglevel", "error",
         "-f", "lavfi", "-i", f"testsrc2=size=1280x720:rate=25:duration={seconds}",
         "-f", "lavfi", "-i", f"sine=frequency=440:sample_rate=44100:duration={seconds}",
         "-ac", "2", "-c:v", "libx264", "-preset", "veryfast", "-b:v", "4M", "-pix_fmt", "yuv420p",
         "-c:a", "aac", path])


def profile_index(cli, name):
    for index, profile in enumerate(json.loads(subprocess.check_output([cli, "catalogue"]))):
        if profile["Name"] == name:
            return index
    sys.exit(f"no profile named {name!r}")


def pixel_format(folder):
    path = os.path.join(folder, os.listdir(folder)[0])
    return subprocess.check_output(["ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                                    "stream=pix_fmt", "-of", "csv=p=0", path]).decode().strip()


def builder_output_options(cli, clip, profile, out_dir):
    item = json.loads(subprocess.check_output([cli, "probe", clip, "--profile", str(profile)]))[0]
    item.pop("Thumbnail", None)
    item.pop("SourceTracks", None)
    item["Brightness"] = 40
    with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as f:
        json.dump(item, f)
        item_path = f.name
    with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as f:
        json.dump({"EDIT1": out_dir}, f)
        context_path = f.name
    built = json.loads(subprocess.check_output([cli, "options", item_path, "--context", context_path]))
    os.unlink(item_path)
    os.unlink(context_path)
    # The picture's filter chain goes apart: the planner runs it before the output-side hook.
    words = shlex.split(built["output"]["Options"])
    chain = ""
    if "-vf" in words:
        at = words.index("-vf")
        chain = words[at + 1]
        del words[at:at + 2]
    return shlex.join(words), chain


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", default=os.path.join(here, "..", "build", "app"))
    parser.add_argument("--bench", default=os.path.join(here, "..", "build", "bench"))
    parser.add_argument("--seconds", type=int, default=30)
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--work")
    parser.add_argument("--only", choices=["all", "pinned"])
    a = parser.parse_args()
    cli = os.path.abspath(os.path.join(a.app, "ferrowind-cli"))
    work = a.work or tempfile.mkdtemp(prefix="ferrowind-hooked-")
    os.makedirs(work, exist_ok=True)
    clip = os.path.join(work, f"clip{a.seconds}.mp4")
    if not os.path.exists(clip):
        make_clip(clip, a.seconds)
    profile = profile_index(cli, "MP4 Video (*.mp4)")

    def convert(prefix, name, hooked):
        folder = os.path.join(work, name)
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        args = prefix + [cli, "convert", clip, "--profile", str(profile), "--output", folder]
        if hooked:
            args += ["--set", "Brightness=40"]
        start = time.monotonic()
        run(args)
        return time.monotonic() - start

    results = []
    for label, prefix in [("all cores", []), ("taskset -c 0,1", ["taskset", "-c", "0,1"])]:
        if a.only and (a.only == "pinned") != bool(prefix):
            continue
        print(f"{label}: {uptime()}")
        ratios = []
        for r in range(a.rounds):
            order = [False, True] if r % 2 == 0 else [True, False]
            times = {hooked: convert(prefix, "hooked" if hooked else "unhooked", hooked) for hooked in order}
            ratios.append(times[False] / times[True])
            print(f"  round {r + 1}: unhooked {times[False]:6.2f} s  hooked {times[True]:6.2f} s"
                  f"  ratio {ratios[-1]:.3f}")
        formats = (pixel_format(os.path.join(work, "unhooked")), pixel_format(os.path.join(work, "hooked")))
        median = statistics.median(ratios)
        print(f"  median of {a.rounds} paired ratios {median:.3f} (goal >= 0.92), pixel formats {formats[0]} / {formats[1]}")
        print(f"  after: {uptime()}")
        results.append(median >= 0.92 and formats[0] == formats[1])

    options, chain = builder_output_options(cli, clip, profile, os.path.join(work, "counted"))
    counted = subprocess.run([os.path.join(a.bench, "bench_encoder_speed"), clip, os.path.join(work, "counted.mp4"),
                              options, chain], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    print(counted.stdout.strip() or counted.stderr.strip())
    results.append(counted.returncode == 0)
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main())
