#!/usr/bin/env python3
"""A batch handed to other machines (paired rounds taken in turns, in one run).

  bench/farm_speed.py [--app build/app] [--work DIR] [--clips 8] [--seconds 6] [--repeats N]
                      [--cores-a 8,9] [--cores-b 10,11]
                      [--long-seconds 180] [--long-size 640x360] [--long-threshold 60] [--skip-batch]

Needs root, sshd (openssh-server) and GNU parallel: it starts two sshd "hosts" on
127.0.0.1, each pinned to two cores of its own, with a key made for the run, and
stops them. The one-host rounds take the two hosts in turns, so that a core pair
busier than the other (the neighbours' own pinned runs) weighs on both sides.
Prints the wall times, the machine's load, and the ratios:
  two hosts      the batch's jobs run by parallel over ssh on both hosts / on the first
                 host alone, median of the paired rounds' ratios          (goal <= 0.6)
  segment jobs   one long file emitted as its pieces, its sound and a join (cut by the
                 threshold given), jobs.txt then join.txt run by parallel over ssh on both
                 hosts / on one host alone, median of paired ratios       (goal <= 0.6);
                 and the one host's jobs / ferrowind-cli convert of the same file pinned to
                 the same two cores (which cuts it the same way itself): the cost of the
                 jobs' own starts, probes and scans (reported, no goal)
  run-job        ferrowind-cli run-job of one file's job / ferrowind-cli convert of the
                 same file, all cores and pinned to two, median of paired ratios and the
                 median difference in seconds (the per-job overhead)
"""
import argparse
import os
import shutil
import signal
import socket
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import convert_speed  # noqa: E402
from convert_speed import fresh_folder, profile_index, report, run, timed_rounds  # noqa: E402


def uptime():
    return subprocess.check_output(["uptime"], text=True).strip()


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Host:
    """An sshd on 127.0.0.1 pinned to some cores, letting in the run's key."""

    def __init__(self, folder, cores):
        self.port = free_port()
        self.key = os.path.join(folder, "client_key")
        config = os.path.join(folder, f"sshd-{self.port}.conf")
        with open(config, "w") as f:
            f.write(f"ListenAddress 127.0.0.1\nHostKey {folder}/host_key\nAuthorizedKeysFile {folder}/authorized_keys\n"
                    f"PidFile {folder}/sshd-{self.port}.pid\nStrictModes no\nUsePAM no\n"
                    "PermitRootLogin prohibit-password\nPasswordAuthentication no\n")
        self.log = open(os.path.join(folder, f"sshd-{self.port}.log"), "w")
        self.server = subprocess.Popen(["taskset", "-c", cores, "/usr/sbin/sshd", "-D", "-e", "-f", config,
                                        "-p", str(self.port)], stderr=self.log)
        deadline = time.monotonic() + 20
        while subprocess.run(["ssh", *self.words(), "true"], capture_output=True).returncode != 0:
            if time.monotonic() > deadline:
                sys.exit(f"the sshd on port {self.port} did not let the run in")
            time.sleep(0.1)

    def words(self):
        return ["-i", self.key, "-o", "BatchMode=yes", "-o", "StrictHostKeyChecking=no", "-o",
                "UserKnownHostsFile=/dev/null", "-o", "LogLevel=ERROR", "-p", str(self.port), "root@127.0.0.1"]

    def login(self):
        return "1/ssh " + " ".join(self.words())

    def stop(self):
        self.server.terminate()
        self.server.wait()
        self.log.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", default=os.path.join(os.path.dirname(__file__), "..", "build", "app"))
    parser.add_argument("--work")
    parser.add_argument("--clips", type=int, default=8)
    parser.add_argument("--seconds", type=int, default=6)
    parser.add_argument("--repeats", type=int, default=5)
    parser.add_argument("--cores-a", default="8,9")
    parser.add_argument("--cores-b", default="10,11")
    parser.add_argument("--long-seconds", type=int, default=180)
    parser.add_argument("--long-size", default="640x360")
    parser.add_argument("--long-threshold", type=int, default=60)
    parser.add_argument("--skip-batch", action="store_true", help="only the segment jobs and run-job rounds")
    a = parser.parse_args()
    convert_speed.REPEATS = max(1, a.repeats)
    if os.geteuid() != 0:
        sys.exit("the loopback sshd hosts need root")
    for tool in ("parallel", "ssh", "ssh-keygen", "taskset"):
        if not shutil.which(tool):
            sys.exit(f"{tool} is not installed")
    app = os.path.abspath(a.app)
    cli = os.path.join(app, "ferrowind-cli")
    work = os.path.abspath(a.work or tempfile.mkdtemp(prefix="farm-speed-"))
    os.makedirs(work, exist_ok=True)
    env = dict(os.environ, PATH=app + ":" + os.environ["PATH"])
    profile = str(profile_index(cli, "MP4 Video (*.mp4)"))

    src = fresh_folder(work, "src")
    clips = []
    for i in range(a.clips):
        clip = os.path.join(src, f"clip{i + 1}.mp4")
        run(["ffmpeg", "-y", "-nostdin", "-loglevel", "error", "-f", "lavfi", "-i",
             f"testsrc2=size=1280x720:rate=25:duration={a.seconds}", "-f", "lavfi", "-i",
             f"sine=frequency=440:sample_rate=48000:duration={a.seconds}", "-ac", "2", "-c:v", "libx264",
             "-preset", "veryfast", "-c:a", "aac", clip])
        clips.append(clip)
    film = os.path.join(src, "film.mp4")
    run(["ffmpeg", "-y", "-nostdin", "-loglevel", "error", "-f", "lavfi", "-i",
         f"testsrc2=size={a.long_size}:rate=25:duration={a.long_seconds}", "-f", "lavfi", "-i",
         f"sine=frequency=440:sample_rate=48000:duration={a.long_seconds}", "-ac", "2", "-c:v", "libx264",
         "-preset", "veryfast", "-g", "50", "-c:a", "aac", film])
    cut = ["--segment-threshold", str(a.long_threshold)]

    ssh = fresh_folder(work, "ssh")
    os.makedirs("/run/sshd", exist_ok=True)
    for key in ("host_key", "client_key"):
        run(["ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", os.path.join(ssh, key)])
    shutil.copy(os.path.join(ssh, "client_key.pub"), os.path.join(ssh, "authorized_keys"))
    # A stop ends the run through the finally below, which stops the servers.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped"))
    hosts = [Host(ssh, a.cores_a), Host(ssh, a.cores_b)]
    try:
        for name, chosen in (("one-a", hosts[:1]), ("one-b", hosts[1:]), ("two", hosts)):
            with open(os.path.join(work, f"hosts-{name}"), "w") as f:
                f.write("".join(h.login() + "\n" for h in chosen))

        def batch(name, sources, more=()):
            def go():
                out = fresh_folder(work, f"out-{name}")
                jobs = os.path.join(work, f"jobs-{name}")
                shutil.rmtree(jobs, ignore_errors=True)
                run([cli, "convert", *sources, "--profile", profile, "--output", out, *more, "--emit-jobs", jobs])
                start = time.monotonic()
                # The README's recipe: the jobs, then the joins of long tasks.
                for lines_name in ("jobs.txt", "join.txt"):
                    with open(os.path.join(jobs, lines_name)) as lines:
                        subprocess.run(["parallel", "--will-cite", "--env", "PATH", "--halt", "now,fail=1",
                                        "--sshloginfile", os.path.join(work, f"hosts-{name}")], stdin=lines, env=env,
                                       check=True, capture_output=True, cwd=work)
                go.last = time.monotonic() - start
                go.jobs = len(os.listdir(jobs))
            return go

        def paired(label, sources, more=(), baseline=None):
            print(f"load before the {label} rounds: {uptime()}")
            ones = (batch("one-a", sources, more), batch("one-b", sources, more))
            two = batch("two", sources, more)
            rounds = []
            for i in range(convert_speed.REPEATS):
                one = ones[i % 2]
                one()
                two()
                line = f"  one host {one.last:7.2f} s   two hosts {two.last:7.2f} s   ratio {two.last / one.last:.3f}"
                base = None
                if baseline:
                    start = time.monotonic()
                    baseline(i % 2)
                    base = time.monotonic() - start
                    line += f"   convert pinned {base:7.2f} s"
                rounds.append((one.last, two.last, base))
                print(line)
            print(f"load after the {label} rounds: {uptime()}")
            return rounds

        results = []
        if not a.skip_batch:
            rounds = paired("batch", clips)
            hosts_ratio = statistics.median(t / o for o, t, _ in rounds)
            results.append(("two hosts / one host (2 cores each)", hosts_ratio, hosts_ratio <= 0.6))

        def convert_pinned(which):
            cores = (a.cores_a, a.cores_b)[which]
            run(["taskset", "-c", cores, cli, "convert", film, "--profile", profile, "--output",
                 fresh_folder(work, "out-film-convert"), *cut])

        rounds = paired("segment jobs", [film], cut, convert_pinned)
        segment_ratio = statistics.median(t / o for o, t, _ in rounds)
        jobs_vs_convert = statistics.median(o / c for o, _, c in rounds)
        results.append((f"segment jobs of one {a.long_seconds} s file: two hosts / one host (2 cores each)",
                        segment_ratio, segment_ratio <= 0.6))
        results.append(("segment jobs on one host / convert pinned to its 2 cores (reported, no goal)",
                        jobs_vs_convert, True))
    finally:
        for h in hosts:
            h.stop()

    single = clips[0]
    for label, pin in (("all cores", []), (f"pinned to {a.cores_a}", ["taskset", "-c", a.cores_a])):
        def convert():
            run([*pin, cli, "convert", single, "--profile", profile, "--output", fresh_folder(work, "out-convert")])

        def run_job():
            out = fresh_folder(work, "out-job")
            jobs = os.path.join(work, "jobs-single")
            shutil.rmtree(jobs, ignore_errors=True)
            run([cli, "convert", single, "--profile", profile, "--output", out, "--emit-jobs", jobs])
            start = time.monotonic()
            run([*pin, cli, "run-job", os.path.join(jobs, "0001-clip1.json")])
            run_job.last = time.monotonic() - start

        print(f"load before run-job / convert ({label}): {uptime()}")
        pairs = []
        for _ in range(convert_speed.REPEATS):
            start = time.monotonic()
            convert()
            plain = time.monotonic() - start
            run_job()
            pairs.append((plain, run_job.last))
            print(f"  convert {plain:6.2f} s   run-job {run_job.last:6.2f} s")
        ratio = statistics.median(j / c for c, j in pairs)
        overhead = statistics.median(j - c for c, j in pairs)
        print(f"  median per-job overhead {overhead * 1000:+.0f} ms")
        print(f"load after: {uptime()}")
        results.append((f"run-job / convert, one file ({label}; reported, no goal)", ratio, True))
    return report(results)


if __name__ == "__main__":
    sys.exit(main())
