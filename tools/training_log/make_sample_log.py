#!/usr/bin/env python3
"""Makes a training log of a few weeks of realistic play, for the README's
picture of the log window.

Every trial is played through the scenario runner, so the rows and their
score records are the game's own: evenings in Tokyo, most days, a session of
number trials whose item count climbs as the player gets them right, and now
and then a session of words. The runner does not measure the time on screen;
the script fills that column afterwards with the few milliseconds of
lateness the real program measures, so that the picture shows the column as
a player sees it.

usage: make_sample_log.py RUNNER LOG [--days N] [--seed N]
"""

import argparse
import datetime
import random
import sqlite3
import subprocess


def number_trial(lines, rng, k, t, right):
    digits = list(range(1, 10))
    rng.shuffle(digits)
    lines.append("random " + " ".join(f"{(d - 1) / 9 + 0.05:.4f}" for d in digits))
    lines.append("click cmdStart")
    lines.append(f"wait {t}")
    answer = [str(d) for d in digits[:k]]
    if not right:
        for i in rng.sample(range(k), rng.choice([1, 1, 2])):
            answer[i] = str(digits[(i + 4) % 9])
    lines.append(f'type "{"".join(answer)}"')
    lines.append("click cmdAns")


def word_trial(lines, rng, k, t):
    lines.append("click cmdStart")
    lines.append(f"wait {k * t + t}")
    lines.append("click cmdAns")
    lines.append(f'type "{max(0, k - rng.choice([0, 0, 1, 1, 2]))}"')


def script(days, rng):
    lines = ['set txtMei(1).Text "ゆき"', 'set txtMei(0).Text "ゆき"']
    start = datetime.datetime(2026, 11, 20, 11, 0, tzinfo=datetime.timezone.utc)  # 20:00 in Tokyo
    k = 4
    for day in range(days):
        if rng.random() < 0.15:
            continue  # a day off
        at = start + datetime.timedelta(days=day, minutes=rng.randint(-90, 150))
        lines.append(f"clock {at.strftime('%Y-%m-%dT%H:%M:%SZ')}")
        if rng.random() < 0.25:
            lines.append("click opt2(0)")
            lines.append("set hsclTime.Value 700")
            lines.append("set hsclKosu.Value 6")
            for _ in range(rng.randint(5, 10)):
                word_trial(lines, rng, 6, 700)
                lines.append(f"wait {rng.randint(2000, 6000)}")
            lines.append("click opt2(2)")
            continue
        t = rng.choice([1000, 1000, 1000, 500])
        lines.append(f"set hsclTime.Value {t}")
        skill = 5 + day / 8 - (1.5 if t == 500 else 0)
        for _ in range(rng.randint(12, 40)):
            lines.append(f"set hsclKosu.Value {k}")
            right = rng.random() < min(0.95, max(0.15, 0.5 + (skill - k) * 0.22))
            number_trial(lines, rng, k, t, right)
            k = min(9, k + 1) if right else max(3, k - 1)
            lines.append(f"wait {rng.randint(2000, 8000)}")
    return lines


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("runner")
    parser.add_argument("log")
    parser.add_argument("--days", type=int, default=24)
    parser.add_argument("--seed", type=int, default=14)
    args = parser.parse_args()
    rng = random.Random(args.seed)
    lines = [f'log "{args.log}"'] + script(args.days, rng)
    subprocess.run([args.runner], input="\n".join(lines) + "\n", text=True, check=True, capture_output=True)
    with sqlite3.connect(args.log) as db:
        rows = db.execute("SELECT id, mode, item_count, display_ms FROM trials").fetchall()
        for row_id, mode, k, t in rows:
            shown = t if mode == "number" else k * t
            db.execute("UPDATE trials SET shown_ms = ? WHERE id = ?", (shown + rng.uniform(0.4, 3.5), row_id))
    print(f"{len(rows)} trials in {args.log}")


if __name__ == "__main__":
    main()
