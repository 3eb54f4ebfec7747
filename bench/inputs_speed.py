#!/usr/bin/env python3
"""Speed on the inputs users bring (rounds taken in turns, in one run).

  bench/inputs_speed.py [--app build/app] [--seconds 10] [--work DIR] [--repeats N] [--copies 12]

Prints the wall times and the ratios the goals are stated in:
  turned 1080p phone clip   ferrowind-cli convert / the plain ffmpeg tool running the options the
                            builder wrote (which turns the picture upright itself, same size and
                            codec), median of the paired rounds' ratios   (goal <= 1.05)
  picture test              ferrowind-cli probe of transport streams / of the same streams in MP4,
                            median of the paired rounds' ratios            (goal <= 1.5)
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import convert_speed  # noqa: E402
from convert_speed import builder_options, fresh_folder, report, plain_ffmpeg_args, profile_index, run, timed_rounds  # noqa: E402


def ffmpeg(*args):
    run(["ffmpeg", "-y", "-nostdin", "-loglevel", "error", *args])


def make_turned_phone_clip(path, seconds):
    """1920x1080 H.264 with sound, flagged to be shown turned a quarter: an upright 1080x1920 picture."""
    stored = path + ".stored.mp4"
    ffmpeg("-f", "lavfi", "-i", f"testsrc2=size=1920x1080:rate=30:duration={seconds}",
           "-f", "lavfi", "-i", f"sine=frequency=440:sample_rate=48000:duration={seconds}",
           "-ac", "2", "-c:v", "libx264", "-preset", "veryfast", "-b:v", "12M", "-g", "30",
           "-c:a", "aac", stored)
    ffmpeg("-i", stored, "-c", "copy", "-metadata:s:v:0", "rotate=90", path)
    os.unlink(stored)


def make_transport_pair(folder, name, seconds, codec_args):
    """A 1280x720 transport stream and the same streams in MP4."""
    ts = os.path.join(folder, name + ".ts")
    mp4 = os.path.join(folder, name + ".mp4")
    ffmpeg("-f", "lavfi", "-i", f"testsrc2=size=1280x720:rate=25:duration={seconds}",
           "-f", "lavfi", "-i", f"sine=frequency=440:sample_rate=48000:duration={seconds}",
           "-ac", "2", *codec_args, "-f", "mpegts", ts)
    ffmpeg("-i", ts, "-c", "copy", mp4)
    return ts, mp4


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", default=os.path.join(os.path.dirname(__file__), "..", "build", "app"))
    parser.add_argument("--seconds", type=int, default=10)
    parser.add_argument("--work")
    parser.add_argument("--repeats", type=int, default=convert_speed.REPEATS)
    parser.add_argument("--copies", type=int, default=12)
    a = parser.parse_args()
    convert_speed.REPEATS = max(1, a.repeats)
    cli = os.path.abspath(os.path.join(a.app, "ferrowind-cli"))
    work = a.work or tempfile.mkdtemp(prefix="ferrowind-inputs-bench-")
    os.makedirs(work, exist_ok=True)

    def fresh(name):
        return fresh_folder(work, name)

    results = []

    phone = os.path.join(work, "phone.mp4")
    make_turned_phone_clip(phone, a.seconds)
    profile = profile_index(cli, "MP4 Video (*.mp4)")
    built = builder_options(cli, phone, profile, os.path.join(work, "plain"))
    rounds = timed_rounds(
        lambda: run([cli, "convert", phone, "--profile", str(profile), "--output", fresh("ours")]),
        lambda: (fresh("plain"), run(plain_ffmpeg_args(built))))
    paired = statistics.median(r[0] / r[1] for r in rounds)
    ours, plain = min(r[0] for r in rounds), min(r[1] for r in rounds)
    print("turned 1080p phone clip (wall seconds)")
    print(f"  ours {ours:7.2f}  plain {plain:7.2f}  paired median {paired:.3f}")
    results.append(("turned phone clip: ours / plain", paired, paired <= 1.05))

    print(f"picture test, {a.copies} copies per probe (wall seconds)")
    pairs = {
        "H.264, one key picture in 10 s": ["-c:v", "libx264", "-preset", "veryfast", "-g", "250", "-c:a", "aac"],
        "MPEG-2, key picture every 12": ["-c:v", "mpeg2video", "-b:v", "8M", "-g", "12", "-c:a", "mp2"],
    }
    for label, codec_args in pairs.items():
        folder = fresh("probe-" + label.split(",")[0].replace(".", ""))
        ts, mp4 = make_transport_pair(folder, "clip", a.seconds, codec_args)
        copies = {"ts": [], "mp4": []}
        for kind, source in (("ts", ts), ("mp4", mp4)):
            for k in range(a.copies):
                copy = os.path.join(folder, f"copy{k}.{kind}")
                shutil.copyfile(source, copy)
                copies[kind].append(copy)
        rounds = timed_rounds(lambda: run([cli, "probe", *copies["ts"], "--profile", "0"]),
                              lambda: run([cli, "probe", *copies["mp4"], "--profile", "0"]))
        paired = statistics.median(r[0] / r[1] for r in rounds)
        print(f"  {label:32s} ts {min(r[0] for r in rounds):6.2f}  mp4 {min(r[1] for r in rounds):6.2f}"
              f"  paired median {paired:.3f}")
        results.append((f"picture test {label}: ts / mp4", paired, paired <= 1.5))

    return report(results)


if __name__ == "__main__":
    sys.exit(main())
