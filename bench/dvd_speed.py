#!/usr/bin/env python3
"""DVD title speed, in one run (rounds taken in turns):

  bench/dvd_speed.py [--app build/app] [--bench build/bench] [--seconds 60] [--titles 30] [--work DIR]
                     [--repeats N] [--parts convert,read,load,scan] [--pin CPUS]

  convert  a PAL title of --seconds through ferrowind-cli convert --dvd (our reader feeding the worker)
           against the plain ffmpeg tool reading the title's VOB files directly, given the very words
           `ferrowind-cli options` prints for our worker; for the H.264 MP4 profile and the Xvid AVI profile.
           Goal: ours / plain <= 1.03, the median of the rounds' paired ratios (the machine's noise
           from one round to the next is larger than the gap); the best times' ratio is shown too.
  read     our reader delivering the title (its own time from opening the disc to the end) against
           cat reading the title's VOB files (the whole process), both from the page cache.
           Goal: reader speed >= 0.5 x cat's.
  load     loading a disc of --titles titles in "All Movies" mode: total time and its split (plug-in,
           probes, thumbnails) and the number of probe opens (one per title: none probed twice).
  scan     loading every title of the disc of --titles titles (ferrowind-cli dvd --load, the whole
           process) against HandBrakeCLI --scan -t 0 on the same disc, in paired rounds.
           Goal: theirs / ours >= 2, the median of the paired ratios. Left out when HandBrakeCLI is
           not installed.
  --pin    runs every contender under taskset -c CPUS (for example 0,1).
"""
import argparse
import glob
import json
import os
import shutil
import statistics
import subprocess
import tempfile

import convert_speed
from convert_speed import best_of, options_for_item, profile_index, timed_rounds


def run(args, **kw):
    return subprocess.run(args, check=True, stdout=subprocess.PIPE, stderr=subprocess.PIPE, **kw)


def make_disc(work, name, titles):
    """A DVD folder of PAL titles, each (seconds, chapters) in a title set of its own, with AC-3 stereo
    "en" and AC-3 5.1 "de" sound."""
    folder = os.path.join(work, name)
    if os.path.isdir(os.path.join(folder, "VIDEO_TS")):
        return folder
    clips = {}
    xml = f'<dvdauthor dest="{folder}">\n <vmgm/>\n'
    for seconds, chapters in titles:
        clip = clips.get(seconds)
        if clip is None:
            clip = os.path.join(work, f"title{seconds}.mpg")
            run(["ffmpeg", "-y", "-nostdin", "-loglevel", "error",
                 "-f", "lavfi", "-i", f"testsrc2=size=720x576:rate=25:duration={seconds}",
                 "-f", "lavfi", "-i", f"sine=frequency=440:duration={seconds}",
                 "-f", "lavfi", "-i", f"sine=frequency=660:duration={seconds}",
                 "-map", "0:v", "-map", "1:a", "-map", "2:a", "-target", "pal-dvd", "-b:v", "5000k",
                 "-c:a", "ac3", "-ac:a:0", "2", "-ac:a:1", "6", "-b:a:1", "384k", "-aspect", "4:3", clip])
            clips[seconds] = clip
        xml += ' <titleset>\n  <titles>\n   <video format="pal" aspect="4:3"/>\n'
        xml += '   <audio lang="en"/>\n   <audio lang="de"/>\n'
        xml += f'   <pgc><vob file="{clip}" chapters="{chapters}"/></pgc>\n  </titles>\n </titleset>\n'
    xml += "</dvdauthor>\n"
    xml_path = os.path.join(work, name + ".xml")
    with open(xml_path, "w") as f:
        f.write(xml)
    run(["dvdauthor", "-x", xml_path], env=dict(os.environ, VIDEO_FORMAT="PAL"))
    return folder


def built_options(cli, folder, profile, out_dir, pin=()):
    """What the options verb plans for title 1 loaded from the folder."""
    items = json.loads(subprocess.check_output([cli, "dvd", folder, "--load", "--profile", str(profile)],
                                               stderr=subprocess.DEVNULL))
    item = items[0]
    item.pop("Thumbnail", None)
    item.pop("SourceTracks", None)  # shown by the verbs, not part of an item record
    # The title as the runner opens it for the worker (the load's chapter range and stream choices).
    item["SourcePath"] = (f"opendvd:{folder}|Title={item['TitleNumber']},FromChapter={item['FromChapter']},"
                          f"ToChapter={item['ToChapter']},AudioID={item['AudioId']},SubtitleID={item['SubtitleId']},"
                          f"AudioChannels={item['AudioChannels']},Deinterlace={1 if item['Deinterlace'] else 0}")
    built = options_for_item(cli, item, out_dir, pin)
    return item, built


def vob_files(folder):
    return sorted(glob.glob(os.path.join(folder, "VIDEO_TS", "VTS_01_[1-9].VOB")))


def plain_ffmpeg_args(folder, built, output):
    """Exactly the words the planner renders for our one worker, with the title read from its VOB
    files instead of the pipe our reader feeds."""
    workers = built["workers"]
    if len(workers) != 1:
        raise SystemExit(f"expected one worker, the plan has {len(workers)}: {built['planError']}")
    words = list(workers[0])
    for feed in built["feeds"][0]:
        at = words.index(feed["pipe"])
        if "title" in feed:
            words[at] = "concat:" + "|".join(vob_files(folder))
        else:
            # A document the worker is fed (the chapters) is read from a file instead.
            path = output + "." + feed["pipe"].replace(":", "") + ".txt"
            with open(path, "w") as f:
                f.write(feed["document"])
            words[at] = "file:" + path
    words[-1] = output
    return ["ffmpeg"] + words


def main():
    parser = argparse.ArgumentParser()
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--app", default=os.path.join(here, "..", "build", "app"))
    parser.add_argument("--bench", default=os.path.join(here, "..", "build", "bench"))
    parser.add_argument("--seconds", type=int, default=60)
    parser.add_argument("--titles", type=int, default=30)
    parser.add_argument("--work")
    parser.add_argument("--repeats", type=int, default=5)
    parser.add_argument("--parts", default="convert,read,load,scan")
    parser.add_argument("--pin")
    a = parser.parse_args()
    pin = ["taskset", "-c", a.pin] if a.pin else []
    convert_speed.REPEATS = max(1, a.repeats)
    parts = set(a.parts.split(","))
    cli = os.path.abspath(os.path.join(a.app, "ferrowind-cli"))
    reader = os.path.abspath(os.path.join(a.bench, "bench_dvd_reader"))
    work = a.work or tempfile.mkdtemp(prefix="ferrowind-dvd-bench-")
    os.makedirs(work, exist_ok=True)
    folder = make_disc(work, "movie", [(a.seconds, ",".join(str(c) for c in range(0, a.seconds, 10)))])
    chapters = len(range(0, a.seconds, 10))

    if "convert" in parts:
        for name in ["MP4 Video (*.mp4)", "Xvid Video (*.avi)"]:
            profile = profile_index(cli, name)
            ours_dir = os.path.join(work, "ours")
            plain_dir = os.path.join(work, "plain")
            item, built = built_options(cli, folder, profile, plain_dir, pin)
            suffix = os.path.splitext(built["output"]["FileName"])[1]

            def ours():
                shutil.rmtree(ours_dir, ignore_errors=True)
                os.makedirs(ours_dir)
                run(pin + [cli, "convert", "--dvd", folder, "--title", "1", "--profile", str(profile), "--output",
                           ours_dir])

            def plain():
                shutil.rmtree(plain_dir, ignore_errors=True)
                os.makedirs(plain_dir)
                run(pin + plain_ffmpeg_args(folder, built, os.path.join(plain_dir, "plain" + suffix)))

            rounds = timed_rounds(ours, plain)
            t_ours, t_plain = min(r[0] for r in rounds), min(r[1] for r in rounds)
            paired = statistics.median(r[0] / r[1] for r in rounds)
            print(f"convert {name}{' pinned to ' + a.pin if a.pin else ''}: ours best {t_ours:.2f} s, plain ffmpeg best {t_plain:.2f} s "
                  f"(ratio {t_ours / t_plain:.3f}); paired ratios {' '.join(f'{r[0] / r[1]:.3f}' for r in rounds)}, "
                  f"median {paired:.3f} (goal <= 1.03) {'ok' if paired <= 1.03 else 'MISSED'}")

    if "read" in parts:
        vobs = vob_files(folder)
        size = sum(os.path.getsize(v) for v in vobs)
        run(["cat"] + vobs)  # into the page cache

        # The reader's own time from opening the disc to the title's end; the
        # program around it (libraries, Qt) would weigh more than the reading.
        reader_times = []

        def ours():
            reader_times.append(json.loads(run([reader, "read", folder, "1", str(chapters)]).stdout)["seconds"])

        def cat():
            subprocess.run(["cat"] + vobs, check=True, stdout=subprocess.DEVNULL)

        _, t_cat = best_of(ours, cat)
        t_ours = min(reader_times)
        ratio = t_cat / t_ours
        print(f"read {size / 1e6:.0f} MB: reader {size / t_ours / 1e6:.0f} MB/s, cat {size / t_cat / 1e6:.0f} MB/s, "
              f"reader speed / cat speed {ratio:.2f} (goal >= 0.5) {'ok' if ratio >= 0.5 else 'MISSED'}")

    disc = make_disc(work, "many", [(1 + i % 3, "0") for i in range(a.titles)])
    if "load" in parts:
        result = json.loads(run([reader, "load", disc]).stdout)
        print(f"load {result['titles']} titles, All Movies: {result['seconds']:.2f} s in all; plug-in "
              f"{result['plugInSeconds']:.2f} s, probes {result['probeSeconds']:.2f} s "
              f"({result['probeOpens']} opens for {result['titlesProbed']} titles), thumbnails "
              f"{result['thumbnailSeconds']:.3f} s; {result['items']} items")

    peer = shutil.which("HandBrakeCLI")
    if "scan" in parts and not peer:
        print("scan: HandBrakeCLI is not installed; left out")
    elif "scan" in parts:
        def ours():
            run(pin + [cli, "dvd", disc, "--load"])

        def theirs():
            # The peer writes its scan to stderr; it scans every title with -t 0 and
            # would skip the disc's short titles without --min-duration 0.
            run(pin + [peer, "--scan", "-t", "0", "--min-duration", "0", "-i", disc])

        rounds = timed_rounds(ours, theirs)
        paired = statistics.median(r[1] / r[0] for r in rounds)
        print(f"scan {a.titles} titles{' pinned to ' + a.pin if a.pin else ''}: ours best "
              f"{min(r[0] for r in rounds):.2f} s, HandBrakeCLI best {min(r[1] for r in rounds):.2f} s; paired "
              f"ratios theirs/ours {' '.join(f'{r[1] / r[0]:.2f}' for r in rounds)}, median {paired:.2f} "
              f"(goal >= 2) {'ok' if paired >= 2 else 'MISSED'}")


if __name__ == "__main__":
    main()
