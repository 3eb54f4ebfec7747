#!/usr/bin/env python3
"""Cut tasks against the plain ffmpeg tool (rounds taken in turns, in one run).

  bench/segment_speed.py [--app build/app] [--seconds 60] [--work DIR] [--repeats N]
                         [--profile "HD 1080p HEVC Video (*.mp4)"] [--kill-at 0.6]

Prints the wall times and the ratios the goals are stated in, median of the
paired rounds' ratios:
  whole machine   ferrowind-cli convert (the task cut into pieces that workers
                  encode apart) / the plain ffmpeg tool running the builder's
                  words in one process                     (goal <= 0.8 on 8+ cores)
  resumed         ferrowind-cli convert --resume after a kill at 60 % of the run
                  / an uninterrupted ferrowind-cli run     (goal <= 0.6)
Run it pinned (taskset -c 0,1 bench/segment_speed.py --skip-resume ...) for the
two-core figure (goal <= 1.03). The machine's load is printed beside the figures.
"""
import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import convert_speed  # noqa: E402
from convert_speed import builder_options, fresh_folder, plain_ffmpeg_args, profile_index, run  # noqa: E402


def make_source(path, seconds):
    """1920x1080 at 30000/1001 (the profiles' own rate) with sound."""
    run(["ffmpeg", "-y", "-nostdin", "-loglevel", "error",
         "-f", "lavfi", "-i", f"testsrc2=size=1920x1080:rate=30000/1001:duration={seconds}",
         "-f", "lavfi", "-i", f"sine=frequency=440:sample_rate=48000:duration={seconds}",
         "-ac", "2", "-c:v", "libx264", "-preset", "veryfast", "-b:v", "12M", "-g", "60", "-c:a", "aac", path])


def load():
    return open("/proc/loadavg").read().split()[0]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", default=os.path.join(os.path.dirname(__file__), "..", "build", "app"))
    parser.add_argument("--seconds", type=int, default=60)
    parser.add_argument("--work")
    parser.add_argument("--repeats", type=int, default=3)
    parser.add_argument("--profile", default="HD 1080p HEVC Video (*.mp4)")
    parser.add_argument("--kill-at", type=float, default=0.6)
    parser.add_argument("--skip-resume", action="store_true", help="times only the whole-run comparison")
    a = parser.parse_args()
    cli = os.path.abspath(os.path.join(a.app, "ferrowind-cli"))
    work = a.work or tempfile.mkdtemp(prefix="segment-speed-")
    os.makedirs(work, exist_ok=True)
    source = os.path.join(work, f"source-{a.seconds}s-1080p.mp4")
    if not os.path.exists(source):
        make_source(source, a.seconds)
    profile = profile_index(cli, a.profile)
    print(f"cores seen: {len(os.sched_getaffinity(0))}, load before: {load()}")

    def plain():
        out = fresh_folder(work, "plain")
        built = builder_options(cli, source, profile, out)
        run(plain_ffmpeg_args(built))

    def ours(folder="ours", extra=()):
        out = fresh_folder(work, folder)
        run([cli, "convert", source, "--profile", str(profile), "--output", out, "--batch", "1", *extra])
        return out

    rounds = []
    for _ in range(max(1, a.repeats)):
        t0 = time.monotonic(); plain(); t1 = time.monotonic()
        ours(); t2 = time.monotonic()
        rounds.append((t1 - t0, t2 - t1, load()))
    for plain_t, ours_t, l in rounds:
        print(f"  plain {plain_t:7.2f} s   ferrowind {ours_t:7.2f} s   ratio {ours_t / plain_t:5.3f}   load {l}")
    ratio = statistics.median(o / p for p, o, _ in rounds)
    print(f"whole machine: ferrowind / plain ffmpeg = {ratio:.3f} (median of {len(rounds)} paired rounds)")

    if a.skip_resume:
        return
    # Killed at 60 % of an uninterrupted run's time, then resumed.
    whole = statistics.median(o for _, o, _ in rounds)
    resumed = []
    for _ in range(max(1, a.repeats)):
        out = fresh_folder(work, "killed")
        proc = subprocess.Popen([cli, "convert", source, "--profile", str(profile), "--output", out, "--batch", "1"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(whole * a.kill_at)
        proc.send_signal(signal.SIGKILL)
        proc.wait()
        t0 = time.monotonic()
        run([cli, "convert", source, "--profile", str(profile), "--output", out, "--batch", "1", "--resume"])
        t1 = time.monotonic()
        t2 = time.monotonic(); ours("again"); t3 = time.monotonic()
        resumed.append((t1 - t0, t3 - t2, load()))
    for r, w, l in resumed:
        print(f"  resumed {r:7.2f} s   whole {w:7.2f} s   ratio {r / w:5.3f}   load {l}")
    print(f"resumed after a kill at {a.kill_at:.0%}: resumed / whole = "
          f"{statistics.median(r / w for r, w, _ in resumed):.3f} (median of {len(resumed)} paired rounds)")
    if not a.work:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
