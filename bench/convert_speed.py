#!/usr/bin/env python3
"""End-to-end conversion speed (rounds taken in turns): ferrowind-cli convert against the plain ffmpeg
tool given the very words the planner renders for our worker (`ferrowind-cli options`), in one run.

  bench/convert_speed.py [--app build/app] [--seconds 20] [--work DIR] [--repeats N] [--parts single,batch,hooked]
                         [--single-goal 1.03] [--profiles "MP4 Video (*.mp4);Xvid Video (*.avi)"]

Prints the wall times and the ratios the goals are stated in:
  single conversions      ours / plain ffmpeg, median of the paired rounds' ratios (goal <= --single-goal),
                          and the fixed cost per task: median of ours - plain in milliseconds
  index first (MP4)       the cost of moving the index before the media data: plain ffmpeg with the
                          words / the same words without "-movflags +faststart", paired median, and
                          the milliseconds it adds (no goal: the figure is reported)
  four clips, batch Auto  Auto / batch 1                  (goal <= 1.00)
                          Auto / plain ffmpeg two at once (goal <= 1.05)
  Brightness 40 hooked    unhooked time / hooked time     (goal >= 0.75), same pixel format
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


def run(args, **kw):
    subprocess.run(args, check=True, stdout=subprocess.PIPE, stderr=subprocess.PIPE, **kw)


# Rounds per comparison; each contender keeps its best time. This machine's
# neighbours slow it down in bursts of many seconds, so a few more rounds than
# usual are needed for every contender to get a quiet one.
REPEATS = 7


def timed_once(fn):
    start = time.monotonic()
    fn()
    return time.monotonic() - start


def fresh_folder(work, name):
    """An empty folder of that name under work, emptied if it was there."""
    path = os.path.join(work, name)
    shutil.rmtree(path, ignore_errors=True)
    os.makedirs(path)
    return path


def report(results):
    """Prints each (label, figure, goal met) and gives the exit status: 1 when a goal is missed."""
    print("\nresults")
    width = max(len(label) for label, _, _ in results) if results else 0
    for label, value, ok in results:
        print(f"  {label:{width}s} {value:6.3f}  {'ok' if ok else 'MISSED'}")
    return 0 if all(ok for _, _, ok in results) else 1


def timed_rounds(*fns):
    """Runs the jobs in turn, REPEATS rounds: each round's times, job by job.
    Taking turns spreads the machine's own noise evenly over the contenders;
    every other round runs them in the reverse order, so that none is always
    the one that meets a cold cache or a burst that is ending."""
    rounds = []
    for r in range(REPEATS):
        order = range(len(fns)) if r % 2 == 0 else reversed(range(len(fns)))
        times = [0.0] * len(fns)
        for i in order:
            times[i] = timed_once(fns[i])
        rounds.append(times)
    return rounds


def best_of(*fns):
    """Each job's best time over the rounds."""
    rounds = timed_rounds(*fns)
    return [min(r[i] for r in rounds) for i in range(len(fns))]


def make_clip(path, seconds):
    run(["ffmpeg", "-y", "-nostdin", "-loglevel", "error",
         "-f", "lavfi", "-i", f"testsrc2=size=1280x720:rate=25:duration={seconds}",
         "-f", "lavfi", "-i", f"sine=frequency=440:sample_rate=44100:duration={seconds}",
         "-ac", "2", "-c:v", "libx264", "-preset", "veryfast", "-b:v", "4M", "-c:a", "aac", path])


def profile_index(cli, name):
    catalogue = json.loads(subprocess.check_output([cli, "catalogue"]))
    for index, profile in enumerate(catalogue):
        if profile["Name"] == name:
            return index
    sys.exit(f"no profile named {name!r}")


def builder_options(cli, clip, profile, out_dir, overrides=None):
    items = json.loads(subprocess.check_output([cli, "probe", clip, "--profile", str(profile)]))
    item = items[0]
    item.pop("Thumbnail", None)
    item.pop("SourceTracks", None)  # shown by the verbs, not part of an item record
    item.update(overrides or {})
    return options_for_item(cli, item, out_dir)


def options_for_item(cli, item, out_dir, prefix=()):
    """What the options verb builds for one item record and an output folder; `prefix` (taskset)
    gives it the processors the conversion will have, which the thread words depend on."""
    with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as f:
        json.dump(item, f)
        item_path = f.name
    with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as f:
        json.dump({"EDIT1": out_dir}, f)
        context_path = f.name
    built = json.loads(subprocess.check_output(list(prefix) + [cli, "options", item_path, "--context", context_path]))
    os.unlink(item_path)
    os.unlink(context_path)
    return built


def plain_ffmpeg_args(built):
    """The plain tool given exactly the words the planner renders for our one worker."""
    workers = built["workers"]
    if len(workers) != 1:
        sys.exit(f"expected one worker, the plan has {len(workers)}: {built['planError']}")
    return ["ffmpeg"] + workers[0]


def index_first_cost(built, fresh, results):
    """Plain ffmpeg with the builder's words against the same words without the index move."""
    with_index = plain_ffmpeg_args(built)
    without = list(with_index)
    at = without.index("-movflags")
    del without[at:at + 2]
    rounds = timed_rounds(lambda: (fresh("plain"), run(with_index)),
                          lambda: (fresh("plain"), run(without)))
    paired = statistics.median(r[0] / r[1] for r in rounds)
    cost_ms = statistics.median((r[0] - r[1]) * 1000 for r in rounds)
    print(f"  index first: with / without {paired:.3f} (paired median), {cost_ms:5.0f} ms per file")
    results.append(("index first: with / without (paired median, reported)", paired, True))


def pixel_format(path):
    return subprocess.check_output(["ffprobe", "-v", "error", "-select_streams", "v:0",
                                    "-show_entries", "stream=pix_fmt", "-of", "csv=p=0", path]).decode().strip()


def main():
    global REPEATS
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", default=os.path.join(os.path.dirname(__file__), "..", "build", "app"))
    parser.add_argument("--seconds", type=int, default=20)
    parser.add_argument("--work")
    parser.add_argument("--repeats", type=int, default=REPEATS)
    parser.add_argument("--parts", default="single,batch,hooked")
    parser.add_argument("--single-goal", type=float, default=1.03)
    parser.add_argument("--profiles", default="MP4 Video (*.mp4);Xvid Video (*.avi)",
                        help="the single conversions' profiles, separated by ';'")
    a = parser.parse_args()
    REPEATS = max(1, a.repeats)
    parts = set(a.parts.split(","))
    cli = os.path.abspath(os.path.join(a.app, "ferrowind-cli"))
    work = a.work or tempfile.mkdtemp(prefix="ferrowind-bench-")
    os.makedirs(work, exist_ok=True)

    def fresh(name):
        return fresh_folder(work, name)

    long_clip = os.path.join(work, f"clip{a.seconds}.mp4")
    make_clip(long_clip, a.seconds)
    short_clips = []
    for k in range(4):
        path = os.path.join(work, f"clip10_{k}.mp4")
        make_clip(path, 10)
        short_clips.append(path)

    results = []
    if "single" in parts:
        print(f"single conversions of {a.seconds} s at 1280x720 (wall seconds)")
        for name in a.profiles.split(";"):
            profile = profile_index(cli, name)
            built = builder_options(cli, long_clip, profile, os.path.join(work, "plain"))
            rounds = timed_rounds(
                lambda: run([cli, "convert", long_clip, "--profile", str(profile), "--output", fresh("ours")]),
                lambda: (fresh("plain"), run(plain_ffmpeg_args(built))))
            ours, plain = min(r[0] for r in rounds), min(r[1] for r in rounds)
            # Both runs of a round meet the same weather, so the goal is read
            # off the rounds' own ratios; the best times are shown beside.
            paired = statistics.median(r[0] / r[1] for r in rounds)
            fixed_ms = statistics.median((r[0] - r[1]) * 1000 for r in rounds)
            results.append((f"{name}: ours / plain (paired median)", paired, paired <= a.single_goal))
            print(f"  {name:28s} ours {ours:7.2f}  plain {plain:7.2f}  best-time ratio {ours / plain:.3f}"
                  f"  paired median {paired:.3f}  fixed cost {fixed_ms:5.0f} ms")
            if "+faststart" in plain_ffmpeg_args(built):
                index_first_cost(built, fresh, results)

    profile = profile_index(cli, "MP4 Video (*.mp4)")
    if "batch" in parts:
        plain_dir = os.path.join(work, "plain2")
        commands = [plain_ffmpeg_args(builder_options(cli, c, profile, plain_dir)) for c in short_clips]

        def two_at_a_time():
            fresh("plain2")
            for i in range(0, len(commands), 2):
                procs = [subprocess.Popen(c, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL) for c in commands[i:i + 2]]
                for p in procs:
                    if p.wait() != 0:
                        sys.exit("plain ffmpeg failed")
        batch1, auto, plain2 = best_of(
            lambda: run([cli, "convert", *short_clips, "--profile", str(profile), "--batch", "1",
                         "--output", fresh("batch1")]),
            lambda: run([cli, "convert", *short_clips, "--profile", str(profile), "--batch", "0",
                         "--output", fresh("auto")]),
            two_at_a_time)
        print("four 10 s clips (wall seconds)")
        print(f"  batch 1 {batch1:7.2f}  Auto {auto:7.2f}  plain two at a time {plain2:7.2f}")
        results.append(("Auto / batch 1", auto / batch1, auto <= batch1))
        results.append(("Auto / plain two at a time", auto / plain2, auto / plain2 <= 1.05))

    if "hooked" in parts:
        plain_dir, hooked_dir = os.path.join(work, "unhooked"), os.path.join(work, "hooked")
        unhooked, hooked = best_of(
            lambda: run([cli, "convert", long_clip, "--profile", str(profile), "--output", fresh("unhooked")]),
            lambda: run([cli, "convert", long_clip, "--profile", str(profile), "--output", fresh("hooked"),
                         "--set", "Brightness=40"]))
        fmt_plain = pixel_format(os.path.join(plain_dir, os.listdir(plain_dir)[0]))
        fmt_hooked = pixel_format(os.path.join(hooked_dir, os.listdir(hooked_dir)[0]))
        kept = unhooked / hooked
        print(f"Brightness 40: unhooked {unhooked:7.2f}  hooked {hooked:7.2f}  speed kept {kept:.3f}"
              f"  pixel formats {fmt_plain} / {fmt_hooked}")
        results.append(("hooked speed kept", kept, kept >= 0.75 and fmt_plain == fmt_hooked))

    return report(results)


if __name__ == "__main__":
    sys.exit(main())
