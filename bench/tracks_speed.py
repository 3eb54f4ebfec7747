#!/usr/bin/env python3
"""The cost of keeping every track: a three-language MKV with two subtitle tracks converted to MKV
with all of them, against the plain ffmpeg tool given the same words: the worker's words as the
options verb renders them (rounds taken in turns).

  bench/tracks_speed.py [--app build/app] [--seconds 20] [--work DIR] [--repeats N] [--cpus 0,1]

--cpus pins both contenders (and their workers) to those processors with taskset.
Prints the wall times and the median of the paired rounds' ratios (goal <= 1.03).
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import convert_speed  # noqa: E402
from convert_speed import fresh_folder, profile_index, report, run, timed_rounds  # noqa: E402

LANGUAGES = [("eng", "English", 440), ("fra", "French", 660), ("deu", "German", 880)]


def make_source(folder, seconds):
    """720p H.264, three AAC tracks in three languages, an SRT and an ASS track, chapters."""
    srt = os.path.join(folder, "lines.srt")
    with open(srt, "w") as f:
        for i in range(seconds // 2):
            f.write(f"{i + 1}\n00:00:{2 * i:02d},000 --> 00:00:{2 * i + 1:02d},500\nLINE {i + 1}\n\n")
    path = os.path.join(folder, "three-languages.mkv")
    args = ["ffmpeg", "-y", "-nostdin", "-loglevel", "error",
            "-f", "lavfi", "-i", f"testsrc2=size=1280x720:rate=25:duration={seconds}"]
    for _, _, tone in LANGUAGES:
        args += ["-f", "lavfi", "-i", f"sine=frequency={tone}:sample_rate=48000:duration={seconds}"]
    args += ["-i", srt, "-map", "0", "-map", "1", "-map", "2", "-map", "3", "-map", "4", "-map", "4",
             "-c:v", "libx264", "-preset", "veryfast", "-b:v", "4M", "-c:a", "aac", "-ac", "2",
             "-c:s:0", "srt", "-c:s:1", "ass"]
    for i, (language, title, _) in enumerate(LANGUAGES):
        args += [f"-metadata:s:a:{i}", f"language={language}", f"-metadata:s:a:{i}", f"title={title}"]
    run(args + [path])
    return path


def worker_words(cli, item, out_dir, pin):
    """The one worker's words as the planner renders them for the item (options verb, under the same
    pinning, so that the thread count is the same), without the progress pipe the plain tool has no
    reader for, writing to OUT_DIR."""
    with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as f:
        json.dump(item, f)
        item_path = f.name
    with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as f:
        json.dump({"EDIT1": out_dir}, f)
        context_path = f.name
    built = json.loads(subprocess.check_output(pin + [cli, "options", item_path, "--context", context_path]))
    os.unlink(item_path)
    os.unlink(context_path)
    if built["planError"] or len(built["workers"]) != 1:
        raise SystemExit(f"the planner gives no single worker: {built['planError']}")
    words = list(built["workers"][0])
    at = words.index("-progress")
    del words[at:at + 2]
    return ["ffmpeg"] + words


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", default=os.path.join(os.path.dirname(__file__), "..", "build", "app"))
    parser.add_argument("--seconds", type=int, default=20)
    parser.add_argument("--work")
    parser.add_argument("--repeats", type=int, default=convert_speed.REPEATS)
    parser.add_argument("--cpus", help="processors to pin both contenders to, as taskset takes them")
    parser.add_argument("--goal", type=float, default=1.03)
    a = parser.parse_args()
    convert_speed.REPEATS = max(1, a.repeats)
    cli = os.path.abspath(os.path.join(a.app, "ferrowind-cli"))
    work = a.work or tempfile.mkdtemp(prefix="ferrowind-tracks-bench-")
    os.makedirs(work, exist_ok=True)
    pin = ["taskset", "-c", a.cpus] if a.cpus else []

    source = make_source(work, a.seconds)
    profile = profile_index(cli, "MKV Video (*.mkv)")
    item = json.loads(subprocess.check_output([cli, "probe", source, "--profile", str(profile)]))[0]
    item.pop("Thumbnail", None)
    item["AudioTracks"] = [1, 2, 3]
    item["SubtitleTracks"] = [1, 2]
    plain = worker_words(cli, item, os.path.join(work, "plain"), pin)

    def ours():
        run(pin + [cli, "convert", source, "--profile", str(profile), "--output", fresh_folder(work, "ours"),
                   "--set", "AudioTracks=1,2,3", "--set", "SubtitleTracks=1,2"])

    def theirs():
        fresh_folder(work, "plain")
        run(pin + plain)

    ours()
    written = os.listdir(os.path.join(work, "ours"))[0]
    streams = subprocess.check_output(["ffprobe", "-v", "error", "-show_entries", "stream=codec_type", "-of", "csv=p=0",
                                       os.path.join(work, "ours", written)]).decode().split()
    if streams.count("audio") != 3 or streams.count("subtitle") != 2:
        print(f"ours wrote {streams}, not every track", file=sys.stderr)
        return 1

    rounds = timed_rounds(ours, theirs)
    paired = statistics.median(r[0] / r[1] for r in rounds)
    # What a task costs beyond the worker: our start, the probe, the plan, the journal and the renames.
    fixed_ms = statistics.median((r[0] - r[1]) * 1000 for r in rounds)
    load = open("/proc/loadavg").read().split()[:3]
    where = f"pinned to {a.cpus}" if a.cpus else "all cores"
    print(f"three-language MKV to MKV, every track ({where}, {len(rounds)} rounds, load {' '.join(load)})")
    print(f"  ours {min(r[0] for r in rounds):7.2f}  plain {min(r[1] for r in rounds):7.2f}  paired median {paired:.3f}"
          f"  fixed cost {fixed_ms:5.0f} ms")
    return report([(f"tracks kept / plain ffmpeg ({where})", paired, paired <= a.goal)])


if __name__ == "__main__":
    sys.exit(main())
