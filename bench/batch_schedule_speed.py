#!/usr/bin/env python3
"""A batch of short clips at "Auto" against the best schedule of the plain ffmpeg tool.

  bench/batch_schedule_speed.py [--app build/app] [--clips 8] [--seconds 20] [--work DIR] [--repeats N]
                                [--profile "HD 720p H.264 Video (*.mp4)"]

Each round runs, in turn: ferrowind-cli convert of every clip at --batch 0 ("Auto"), and the plain
ffmpeg tool given the very words the planner renders for each clip (`ferrowind-cli options`), kept 1,
2 and 4 at a time. Prints every round with the machine's load and:
  Auto / best plain schedule   ours / the fastest of the three plain schedules of the same round,
                               median of the paired rounds          (goal <= 1.0)
  fixed costs                  the program's start (the catalogue verb), a probe of one clip, and
                               per task what a batch of one at a time costs beyond the plain tool one
                               at a time (probe, plan, start, rename), medians in milliseconds
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from convert_speed import builder_options, fresh_folder, plain_ffmpeg_args, profile_index, run  # noqa: E402


def make_clip(path, seconds, pattern):
    run(["ffmpeg", "-y", "-nostdin", "-loglevel", "error",
         "-f", "lavfi", "-i", f"{pattern}=size=1280x720:rate=25:duration={seconds}",
         "-f", "lavfi", "-i", f"sine=frequency=440:sample_rate=48000:duration={seconds}",
         "-ac", "2", "-c:v", "libx264", "-preset", "veryfast", "-b:v", "4M", "-g", "50", "-c:a", "aac", path])


def load():
    return open("/proc/loadavg").read().split()[0]


def timed(fn):
    start = time.monotonic()
    fn()
    return time.monotonic() - start


def pool(commands, at_once):
    """Runs the commands keeping `at_once` of them running until all have ended."""
    waiting = list(commands)
    running = []
    while waiting or running:
        while waiting and len(running) < at_once:
            running.append(subprocess.Popen(waiting.pop(0), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        done = running[0]
        if done.wait() != 0:
            sys.exit("plain ffmpeg failed")
        running.remove(done)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", default=os.path.join(os.path.dirname(__file__), "..", "build", "app"))
    parser.add_argument("--clips", type=int, default=8)
    parser.add_argument("--seconds", type=int, default=20)
    parser.add_argument("--work")
    parser.add_argument("--repeats", type=int, default=3)
    parser.add_argument("--profile", default="HD 720p H.264 Video (*.mp4)")
    a = parser.parse_args()
    cli = os.path.abspath(os.path.join(a.app, "ferrowind-cli"))
    work = a.work or tempfile.mkdtemp(prefix="batch-schedule-")
    os.makedirs(work, exist_ok=True)
    patterns = ["testsrc2", "smptehdbars", "rgbtestsrc", "testsrc"]
    clips = []
    for k in range(a.clips):
        clip = os.path.join(work, f"clip{k}-{a.seconds}s-720p.mp4")
        if not os.path.exists(clip):
            make_clip(clip, a.seconds, patterns[k % len(patterns)])
        clips.append(clip)
    profile = profile_index(cli, a.profile)
    plain_dir = os.path.join(work, "plain")
    os.makedirs(plain_dir, exist_ok=True)
    commands = [plain_ffmpeg_args(builder_options(cli, c, profile, plain_dir)) for c in clips]
    print(f"cores seen: {len(os.sched_getaffinity(0))}, {a.clips} clips of {a.seconds} s, load before: {load()}")

    def ours(batch):
        run([cli, "convert", *clips, "--profile", str(profile), "--batch", str(batch),
             "--output", fresh_folder(work, f"ours{batch}")])

    def plain(at_once):
        fresh_folder(work, "plain")
        pool(commands, at_once)

    rounds = []
    for _ in range(max(1, a.repeats)):
        row = {"auto": timed(lambda: ours(0))}
        for k in (1, 2, 4):
            row[k] = timed(lambda: plain(k))
        row["ours1"] = timed(lambda: ours(1))
        row["load"] = load()
        rounds.append(row)
        best = min(row[k] for k in (1, 2, 4))
        print(f"  Auto {row['auto']:6.2f} s  plain 1/2/4 at a time {row[1]:6.2f} {row[2]:6.2f} {row[4]:6.2f} s"
              f"  ratio {row['auto'] / best:5.3f}  batch 1 {row['ours1']:6.2f} s  load {row['load']}")
    ratio = statistics.median(r["auto"] / min(r[k] for k in (1, 2, 4)) for r in rounds)
    print(f"Auto / best plain schedule = {ratio:.3f} (median of {len(rounds)} paired rounds)")

    starts = [timed(lambda: run([cli, "catalogue"])) for _ in range(5)]
    probes = [timed(lambda: run([cli, "probe", clips[0], "--profile", str(profile)])) for _ in range(5)]
    per_task = statistics.median((r["ours1"] - r[1]) / a.clips for r in rounds)
    print(f"fixed costs: start {statistics.median(starts) * 1000:.0f} ms, probe of a clip (with a start) "
          f"{statistics.median(probes) * 1000:.0f} ms, per task beyond the plain tool one at a time "
          f"{per_task * 1000:.0f} ms")
    if not a.work:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
