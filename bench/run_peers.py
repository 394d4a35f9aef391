#!/usr/bin/env python3
"""Runs taviron and the installed peers (dialog, whiptail, fzf, smenu) on the
same menus in an 80 x 25 pseudo-terminal, interleaved round by round, and
prints a Markdown report: medians and min-max of every figure, the ratios of
each round against the floor, /bin/true and the peers, and the goals.

Called by bench/run-peers.sh, which builds the programs it names here."""

import argparse
import json
import os
import platform
import shutil
import statistics
import subprocess
import tempfile

TYPE_AHEAD_KEYS = 1000  # as pty_bench sends them
# The menu on which total bytes per move are held against whiptail's: on the
# short menu its items are shorter than taviron's picks, which carry a key
# prefix and a marker column; the control bytes are compared on every menu.
BYTES_GOAL_MENU = "eighteen.mnu"

FIGURES = [  # key, label, unit
    ("frame_ms", "start to first complete frame", "ms"),
    ("frame_bytes", "bytes of the first frame", "B"),
    ("move_bytes", "bytes of one highlight move", "B"),
    ("move_control_bytes", "of which escape sequences and controls", "B"),
    ("leave_ms", "Esc to exit", "ms"),
    ("enter_ms", "Enter to exit", "ms"),
    ("rss_kb", "peak resident memory", "KiB"),
    ("cpu_wait_ms", "CPU while waiting 2 s", "ms"),
    ("typeahead_ms", "last of 1000 typed-ahead keys to exit", "ms"),
]


def read_menu(path):
    """The heading and the entries of a menu file (comment lines dropped)."""
    with open(path, encoding="utf-8") as menu:
        lines = [line.rstrip("\r\n") for line in menu if not line.startswith(";")]
    return lines[0], lines[1:]


def peers(heading, entries, tools):
    """Each program: its command, how its result is read, its leave key and
    whether Down wraps from the last entry to the first."""
    tagged = [str(i) for pair in enumerate(entries, 1) for i in pair]
    box = ["--title", heading, "--menu", "", "25", "60", str(len(entries))]
    programs = {
        "taviron": dict(cmd=[tools["taviron"], tools["menu"]], result="exit", wraps=True),
        "dialog": dict(cmd=["dialog", "--output-fd", "3"] + box + tagged, result="fd3"),
        "whiptail": dict(cmd=["whiptail", "--output-fd", "3"] + box + tagged, result="fd3"),
        "fzf": dict(cmd=["fzf", "--layout=reverse", "--no-sort"], result="stdout"),
        "smenu": dict(cmd=["smenu", "-c", "-W", "\n", "-n", "25"], result="stdout", leave="q"),
    }
    if tools.get("taviron_dynamic"):  # the Debian package's build, measured as a peer
        programs["taviron-dynamic"] = dict(cmd=[tools["taviron_dynamic"], tools["menu"]],
                                           result="exit", wraps=True)
    return programs


def run_pty(tools, scenario, cmd, expect, work, profile=None):
    profile = profile or {}
    args = [tools["pty_bench"], "--scenario", scenario, "--leave", profile.get("leave", "esc")]
    for text in expect:
        args += ["--expect", text]
    if profile.get("result") == "stdout":
        args += ["--stdin", work["entries"], "--stdout", work["out"]]
    if profile.get("result") == "fd3":
        args += ["--fd3", work["out"]]
    if os.path.exists(work["out"]):
        os.remove(work["out"])
    done = subprocess.run(args + ["--"] + cmd, capture_output=True, text=True, check=False)
    line = done.stdout.strip().splitlines()[-1] if done.stdout.strip() else "{}"
    figures = json.loads(line)
    return figures if figures.get("ok") else None


def median_figures(runs):
    """The median of each numeric figure over runs."""
    keys = {key for run in runs for key, value in run.items()
            if isinstance(value, (int, float)) and not isinstance(value, bool)}
    return {key: statistics.median(run[key] for run in runs if key in run) for key in keys}


def three_starts(tools, cmd, expect, work):
    """The median of each figure over three runs of a program that ends by
    itself (/bin/true), as the menu programs start three times a round."""
    return median_figures([run_pty(tools, "exit", cmd, expect, work) or {} for _ in range(3)])


def chosen_entry(profile, figures, work, entries):
    """The 1-based entry the program reported, or None."""
    if profile["result"] == "exit":
        return figures["exit_code"]
    if not os.path.exists(work["out"]):
        return None
    with open(work["out"], encoding="utf-8", errors="replace") as out:
        text = out.read().strip()
    if profile["result"] == "fd3":
        return int(text) if text.isdigit() else None
    return entries.index(text) + 1 if text in entries else None


def measure(profile, entries, tools, work, beside=lambda: None, beside_first=True):
    """One round of one program: the session, Enter and type-ahead runs. Each
    of the three starts with a first frame; the round's frame time is their
    median, which keeps one slow start of the machine from deciding it.
    `beside` runs right before each start, or right after it."""
    def start(scenario):
        if beside_first:
            beside()
        figures = run_pty(tools, scenario, profile["cmd"], entries, work, profile)
        if not beside_first:
            beside()
        return figures

    row = {}
    session = start("session")
    if session:
        row.update({k: session[k] for k in ("frame_bytes", "move_bytes",
                                             "move_control_bytes", "cpu_wait_ms", "rss_kb")})
        row["leave_ms"] = session["exit_ms"]
    enter = start("enter")
    if enter:
        row["enter_ms"] = enter["exit_ms"]
    ahead = start("typeahead")
    expected = TYPE_AHEAD_KEYS % len(entries) + 1 if profile.get("wraps") else len(entries)
    row["typeahead_ok"] = bool(ahead) and chosen_entry(profile, ahead, work, entries) == expected
    if ahead:
        row["typeahead_ms"] = ahead["exit_ms"]
    frames = [run["frame_ms"] for run in (session, enter, ahead) if run]
    if frames:
        row["frame_ms"] = statistics.median(frames)
    return row


def summary(values):
    values = [v for v in values if v is not None]
    if not values:
        return "n/a"
    median = statistics.median(values)
    if len(values) == 1:
        return f"{median:.4g}"
    return f"{median:.4g} ({min(values):.4g}–{max(values):.4g})"


def ratios(rounds, a_key, b_key, a_figure, b_figure):
    out = []
    for r in rounds:
        a, b = r.get(a_key, {}).get(a_figure), r.get(b_key, {}).get(b_figure)
        if a is not None and b:
            out.append(a / b)
    return out


def report_menu(title, rounds, names, bytes_goal):
    print(f"\n### {title}\n")
    print("| figure | " + " | ".join(names) + " |")
    print("|---|" + "---|" * len(names))
    for key, label, unit in FIGURES:
        cells = [summary([r.get(n, {}).get(key) for r in rounds]) for n in names]
        print(f"| {label} ({unit}) | " + " | ".join(cells) + " |")
    applied = [f"{sum(r.get(n, {}).get('typeahead_ok', False) for r in rounds)}/{len(rounds)}"
               for n in names]
    print("| 1000 typed-ahead Down keys all applied (rounds) | " + " | ".join(applied) + " |")
    print(f"\nFloor (one coloured screen, then exit): first frame "
          f"{summary([r['floor'].get('frame_ms') for r in rounds])} ms, "
          f"peak memory {summary([r['floor'].get('rss_kb') for r in rounds])} KiB; "
          f"/bin/true start to exit {summary([r['true'].get('exit_ms') for r in rounds])} ms.")
    print("\nPer-round ratios, taviron ÷ other, median (min–max):\n")
    others = [n for n in names if n != "taviron"]
    print("| figure | " + " | ".join(others) + " |")
    print("|---|" + "---|" * len(others))
    for key, label, _ in FIGURES:
        cells = [summary(ratios(rounds, "taviron", n, key, key)) for n in others]
        print(f"| {label} | " + " | ".join(cells) + " |")
    frame_floor = ratios(rounds, "taviron", "floor", "frame_ms", "frame_ms")
    enter_true = ratios(rounds, "taviron", "true", "enter_ms", "exit_ms")
    print("\nEach round, taviron's first frame ÷ the floor's: " +
          " ".join(f"{x:.2f}" for x in frame_floor))
    print("\nEach round, taviron's Enter to exit ÷ /bin/true's start to exit: " +
          " ".join(f"{x:.2f}" for x in enter_true))
    goals(rounds, names, frame_floor, enter_true, bytes_goal)


def goals(rounds, names, frame_floor, enter_true, bytes_goal):
    def med(name, key):
        values = [r.get(name, {}).get(key) for r in rounds]
        values = [v for v in values if v is not None]
        return statistics.median(values) if values else None

    checks = [("first frame at most 1.25 × the floor",
               bool(frame_floor) and statistics.median(frame_floor) <= 1.25)]
    if "whiptail" in names and med("whiptail", "move_bytes") is not None:
        checks.append(("control bytes per move at most whiptail's",
                       med("taviron", "move_control_bytes") <=
                       med("whiptail", "move_control_bytes")))
        if bytes_goal:
            checks.append(("bytes per move at most whiptail's",
                           med("taviron", "move_bytes") <= med("whiptail", "move_bytes")))
    checks.append(("Esc to exit under 50 ms", (med("taviron", "leave_ms") or 1e9) < 50))
    checks.append(("Enter to exit within 1.0 × /bin/true",
                   bool(enter_true) and statistics.median(enter_true) <= 1.0))
    if "smenu" in names and med("smenu", "rss_kb") is not None:
        checks.append(("peak memory at most 0.6 × smenu's",
                       med("taviron", "rss_kb") <= 0.6 * med("smenu", "rss_kb")))
    checks.append(("no measurable CPU while waiting (under 1 ms in 2 s)",
                   max(r.get("taviron", {}).get("cpu_wait_ms", 1e9) for r in rounds) < 1))
    checks.append(("no typed-ahead key lost",
                   all(r.get("taviron", {}).get("typeahead_ok") for r in rounds)))
    print("\nGoals (medians):\n")
    for text, met in checks:
        print(f"- {'met' if met else 'MISSED'}: {text}")


def machine():
    cpu = "unknown processor"
    with open("/proc/cpuinfo", encoding="utf-8") as info:
        for line in info:
            if line.startswith("model name"):
                cpu = line.split(":", 1)[1].strip()
                break
    release = platform.freedesktop_os_release().get("PRETTY_NAME", "Linux")
    load = os.getloadavg()[0]
    return f"{cpu}, {os.cpu_count()} cores, {release}, kernel {platform.release()}, " \
           f"load average {load:.1f} at the start"


def versions(names):
    found = []
    for name in names:
        if name.startswith("taviron"):
            continue
        query = subprocess.run(["dpkg-query", "-W", "-f=${Version}", name],
                               capture_output=True, text=True, check=False)
        found.append(f"{name} {query.stdout.strip() or '?'}")
    return ", ".join(found)


def run_rounds(options, menu_path, entries, programs, tools, work):
    """Each round: taviron with a start of the floor right next to each of its
    three starts (before them, every other round after them), so that both
    meet the machine in the same state; /bin/true; the peers. Every other
    round in the reverse order."""
    def taviron_and_floor(number):
        floors = []
        row = measure(programs["taviron"], entries, tools, work,
                      lambda: floors.append(run_pty(tools, "exit", [options.floor, menu_path],
                                                    entries, work) or {}),
                      beside_first=number % 2 == 0)
        return {"taviron": row, "floor": median_figures(floors)}

    runs = {"taviron": taviron_and_floor,
            "true": lambda number: {"true": three_starts(tools, ["/bin/true"], [], work)}}
    for name, profile in programs.items():
        if name != "taviron":
            runs[name] = lambda number, name=name, profile=profile: {
                name: measure(profile, entries, tools, work)}
    sequence = ["taviron", "true"] + [n for n in programs if n != "taviron"]
    rounds = []
    for number in range(options.rounds):
        order = sequence if number % 2 == 0 else list(reversed(sequence))
        rounds.append({key: value for name in order for key, value in runs[name](number).items()})
    return rounds


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--taviron", required=True)
    parser.add_argument("--taviron-dynamic", help="the same program linked dynamically")
    parser.add_argument("--pty-bench", required=True)
    parser.add_argument("--floor", required=True)
    parser.add_argument("--rounds", type=int, default=15)
    parser.add_argument("menus", nargs="+")
    options = parser.parse_args()
    print(f"Machine: {machine()}.")
    for menu_path in options.menus:
        heading, entries = read_menu(menu_path)
        with tempfile.TemporaryDirectory(prefix="taviron-bench-") as folder:
            work = {"entries": os.path.join(folder, "entries.txt"),
                    "out": os.path.join(folder, "result.txt")}
            with open(work["entries"], "w", encoding="utf-8") as out:
                out.write("\n".join(entries) + "\n")
            tools = {"taviron": options.taviron, "taviron_dynamic": options.taviron_dynamic,
                     "pty_bench": options.pty_bench, "menu": menu_path}
            programs = {n: s for n, s in peers(heading, entries, tools).items()
                        if n.startswith("taviron") or shutil.which(n)}
            rounds = run_rounds(options, menu_path, entries, programs, tools, work)
            names = list(programs)
            print(f"\nPrograms: taviron, {versions(names)}.")
            report_menu(f"{len(entries)} entries ({os.path.basename(menu_path)}), "
                        f"{options.rounds} rounds", rounds, names,
                        os.path.basename(menu_path) == BYTES_GOAL_MENU)


if __name__ == "__main__":
    main()
