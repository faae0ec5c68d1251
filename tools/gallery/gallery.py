#!/usr/bin/env python3
"""Screenshots of every scene at its key moments, at several window sizes,
on one page: gallery.py --marel BIN --walkthroughs DIR --out DIR.

The moments come from the game itself. Each walkthrough (whose header names
the scene and the seconds it runs: "--start SCENE --seconds S") is played
once at 1024 x 768 with a trace; the trace says when each line of dialogue
starts (its voice clip), when a tool is taken and when a task is praised,
and when the popup comes up. Then the same walkthrough is played again at
every size with a screenshot a moment after each of those events, so the
pictures show what a child sees then (the game puts a script's design
points through the running screen's layout, so the same script plays on
every shape). Scenes without a
walkthrough (the splash, the title) are shot at fixed times.

Writes OUT/shots/*.png, OUT/index.html (every shot with its scene, time and
size under it) and OUT/characters/*.png (see characters.py)."""

import argparse
import concurrent.futures
import html
import json
import os
import re
import subprocess
import sys
import tempfile

# 4:3 at two pixel densities, then the phones and tablets the game meets:
# 20:9, 16:9 and 16:10 phones, a 4:3 tablet a hair wider, a portrait phone.
SIZES = [(1024, 768), (2048, 1536), (2400, 1080), (1920, 1080), (1280, 800), (2732, 2048), (1080, 2400)]
TRACE_SIZE = (1024, 768)
SEED = 7
# Scenes that play without input: (class, seconds, [(time, label)]).
FIXED = [
    ("Spash_Screen", 8.5, [(0.5, "first frame"), (4.0, "loading"), (7.8, "bar full")]),
    ("HelloWorld", 8.0, [(0.5, "first frame"), (3.0, "title dropped in"), (7.0, "at rest")]),
]
# How long after an event its picture is taken: long enough for the scene to
# answer it (the caption is up, the tool is in the hand, the popup has landed).
AFTER = {"line": 1.0, "take": 0.35, "praise": 0.4, "popup": 1.6, "scene": 0.8, "announce": 0.3}
MERGE_S = 0.45  # moments closer than this are one picture
WALK_HEADER = re.compile(r"--start\s+(\w+)\s+--seconds\s+([0-9.]+)")


def moment_of(ev):
    """The kind of key moment a trace event starts, or None."""
    if ev.get("ev") == "scene":
        return "scene", ev.get("class", "")
    if ev.get("ev") != "effect":
        return None
    f = ev.get("file", "")
    m = re.match(r"Vocal_L(\d+)_(\d+)\.mp3$", f)
    if m:
        return "line", "line %s" % m.group(2)
    if re.match(r"Vocal_S_\d+\.mp3$", f):
        return "praise", "task done"
    if f == "Tap_1.mp3":
        return "take", "tool taken"
    if f == "Well_Done.mp3":
        return "popup", "popup"
    if re.match(r"Level_S\d+\.mp3$", f):
        return "announce", "board tapped"
    return None


def moments_from_trace(lines, seconds):
    found = [(0.5, "first frame")]
    tasks = 0
    for raw in lines:
        raw = raw.strip()
        if not raw:
            continue
        try:
            ev = json.loads(raw)
        except ValueError:
            continue
        mo = moment_of(ev)
        if not mo:
            continue
        kind, label = mo
        t = float(ev.get("t", 0)) + AFTER[kind]
        if kind == "scene" and t < 1.0:
            continue  # the scene the run starts in: already "first frame"
        if kind == "take":
            label = "step %d: tool taken" % (tasks + 1)
        if kind == "praise":
            tasks += 1
            label = "step %d done" % tasks
        if kind == "scene":
            label = "switched to " + label
        if t < seconds - 0.05:
            found.append((round(t, 2), label))
    found.sort()
    merged = []
    for t, label in found:
        if merged and t - merged[-1][0] < MERGE_S:
            if label not in merged[-1][1]:
                merged[-1] = (merged[-1][0], merged[-1][1] + ", " + label)
            continue
        merged.append((t, label))
    return merged


def walkthroughs(folder):
    out = []
    for fn in sorted(os.listdir(folder)):
        if not fn.endswith(".txt"):
            continue
        path = os.path.join(folder, fn)
        with open(path) as f:
            m = WALK_HEADER.search(f.read())
        if not m:
            print("gallery: %s names no scene (--start SCENE --seconds S); skipped" % fn, file=sys.stderr)
            continue
        out.append((m.group(1), float(m.group(2)), path))
    return out


def run(marel, scene, seconds, script, size, data_dir, trace=None, shots=()):
    cmd = [marel, "--headless", "--start", scene, "--seconds", "%g" % seconds, "--seed", str(SEED),
           "--size", "%dx%d" % size, "--data-dir", data_dir]
    if script:
        cmd += ["--script", script]
    if trace:
        cmd += ["--trace", trace]
    for t, path in shots:
        cmd += ["--screenshot", "%.2f:%s" % (t, path)]
    # one rendering thread per run: the runs go side by side on a shared machine
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", LP_NUM_THREADS="1")
    r = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, env=env)
    if r.returncode != 0:
        raise RuntimeError("%s failed (%d): %s" % (" ".join(cmd), r.returncode, r.stderr.strip()[-400:]))
    return r


def shot_name(scene, t, size):
    return "%s_%06.2fs_%dx%d.png" % (scene, t, size[0], size[1])


def plan_scene(marel, tmp, scene, seconds, script):
    """The scene's key moments: (time, label) list."""
    if script is None:
        return dict((s, m) for s, _, m in FIXED)[scene]
    data = tempfile.mkdtemp(dir=tmp)
    trace = os.path.join(data, "trace.jsonl")
    run(marel, scene, seconds, script, TRACE_SIZE, data, trace=trace)
    with open(trace) as f:
        return moments_from_trace(f.readlines(), seconds)


def shoot(marel, tmp, shots_dir, scene, seconds, script, size, moments):
    data = tempfile.mkdtemp(dir=tmp)
    shots = [(t, os.path.join(shots_dir, shot_name(scene, t, size))) for t, _ in moments]
    run(marel, scene, seconds, script, size, data, shots=shots)
    missing = [p for _, p in shots if not os.path.exists(p)]
    if missing:
        raise RuntimeError("%s at %dx%d wrote no %s" % (scene, size[0], size[1], ", ".join(missing)))


def write_index(out_dir, plan, sheets):
    e = html.escape
    parts = ["<!doctype html><meta charset='utf-8'><title>Gallery</title><style>"
             "body{font:14px sans-serif;background:#20303c;color:#eef;margin:16px}"
             "h2{margin:28px 0 8px}figure{display:inline-block;margin:6px;vertical-align:top}"
             "img{height:240px;border:1px solid #567;background:#000}figcaption{max-width:420px}"
             "a{color:#bdf}</style><h1>Every scene at its key moments</h1>"]
    parts.append("<p>Sizes: %s. Click a picture for full size.</p>" % ", ".join("%d × %d" % s for s in SIZES))
    for scene, _, _, moments in plan:
        parts.append("<h2 id='%s'>%s</h2>" % (e(scene), e(scene)))
        for t, label in moments:
            parts.append("<div>")
            for size in SIZES:
                name = "shots/" + shot_name(scene, t, size)
                parts.append("<figure><a href='%s'><img src='%s' loading='lazy'></a><figcaption>%s · %.2f s · "
                             "%s · %d × %d</figcaption></figure>" % (e(name), e(name), e(scene), t, e(label),
                                                                     size[0], size[1]))
            parts.append("</div>")
    if sheets:
        parts.append("<h2 id='characters'>Characters, every piece assembled at rest</h2>")
        for path in sheets:
            name = "characters/" + os.path.basename(path)
            parts.append("<figure><a href='%s'><img src='%s' style='height:420px'></a><figcaption>%s</figcaption>"
                         "</figure>" % (e(name), e(name), e(os.path.basename(path)[:-4])))
    with open(os.path.join(out_dir, "index.html"), "w") as f:
        f.write("\n".join(parts) + "\n")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--marel", required=True, help="the game binary")
    ap.add_argument("--walkthroughs", required=True)
    ap.add_argument("--assets", required=True, help="built asset directory (for the character sheets)")
    ap.add_argument("--out", required=True)
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--only", nargs="*", help="scene classes to shoot (default: all)")
    a = ap.parse_args()

    shots_dir = os.path.join(a.out, "shots")
    os.makedirs(shots_dir, exist_ok=True)
    for fn in os.listdir(shots_dir):
        if fn.endswith(".png"):
            os.remove(os.path.join(shots_dir, fn))
    scenes = [(s, sec, None) for s, sec, _ in FIXED] + walkthroughs(a.walkthroughs)
    if a.only:
        scenes = [x for x in scenes if x[0] in a.only]
    tmp = tempfile.mkdtemp(prefix="gallery-")
    failures = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=a.jobs) as pool:
        planned = {pool.submit(plan_scene, a.marel, tmp, *x): x for x in scenes}
        plan = []
        for fut in concurrent.futures.as_completed(planned):
            scene, sec, script = planned[fut]
            try:
                plan.append((scene, sec, script, fut.result()))
            except RuntimeError as err:
                failures.append(str(err))
        order = [x[0] for x in scenes]
        plan.sort(key=lambda p: order.index(p[0]))
        jobs = [pool.submit(shoot, a.marel, tmp, shots_dir, scene, sec, script, size, moments)
                for scene, sec, script, moments in plan for size in SIZES]
        for fut in concurrent.futures.as_completed(jobs):
            try:
                fut.result()
            except RuntimeError as err:
                failures.append(str(err))

    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import characters  # noqa: E402
    sheets = characters.write_sheets(a.assets, os.path.join(a.out, "characters"))
    write_index(a.out, plan, sheets)
    count = sum(len(p[3]) for p in plan) * len(SIZES)
    print("gallery: %d shots of %d scenes and %d character sheets in %s/index.html" % (
        count, len(plan), len(sheets), a.out))
    for f in failures:
        print("gallery: " + f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
