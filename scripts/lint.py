#!/usr/bin/env python3
"""The house style gate, run first by `make test` (and as `make lint`).

1. Every tracked C and C++ file is formatted as the committed .clang-format says.
2. clang-tidy, with the checks of the committed .clang-tidy, finds nothing in
   any of our translation units (and the headers they include).

clang-tidy runs in parallel over the build's compile database. A translation
unit whose sources, flags and tidy configuration are unchanged since it last
came out clean is not checked again (stamps in BUILD/lint-stamps/).

Usage: scripts/lint.py BUILD_DIR [--jobs N] [--fix-format]
"""
import argparse
import concurrent.futures
import hashlib
import json
import os
import shlex
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CXX_SUFFIXES = (".c", ".cc", ".cpp", ".h", ".hpp")


def tracked_sources():
    out = subprocess.run(["git", "-C", ROOT, "ls-files", "-z"], check=True, capture_output=True).stdout
    return sorted(f for f in out.decode().split("\0") if f.endswith(CXX_SUFFIXES))


def check_format(files, fix):
    if fix:
        subprocess.run(["clang-format", "-i", *files], cwd=ROOT, check=True)
        return []
    bad = []
    for i in range(0, len(files), 50):
        chunk = files[i:i + 50]
        r = subprocess.run(["clang-format", "--dry-run", "--Werror", *chunk], cwd=ROOT, capture_output=True, text=True)
        if r.returncode != 0:
            for line in r.stderr.splitlines():
                if ": error:" in line:
                    path = os.path.relpath(line.split(":", 1)[0], ROOT)
                    if path not in bad:
                        bad.append(path)
    return bad


def dependencies(entry):
    """The files a translation unit reads, from the compiler's own -MM."""
    args = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
    cleaned, skip = [], False
    for a in args:
        if skip:
            skip = False
            continue
        if a in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if a in ("-c", "-MD", "-MMD"):
            continue
        cleaned.append(a)
    r = subprocess.run(cleaned + ["-MM", "-MG", "-w"], cwd=entry["directory"], capture_output=True, text=True)
    if r.returncode != 0:
        return None
    text = r.stdout.replace("\\\n", " ")
    deps = text.split(":", 1)[1].split() if ":" in text else []
    return [os.path.normpath(os.path.join(entry["directory"], d)) for d in deps]


def stamp_key(entry, deps, config):
    h = hashlib.sha256(config)
    for e in entry.get("all_commands", [entry]):
        h.update(e.get("command", " ".join(e.get("arguments", []))).encode())
    for d in sorted(deps):
        h.update(d.encode())
        try:
            with open(d, "rb") as f:
                h.update(f.read())
        except OSError:
            h.update(b"<missing>")
    return h.hexdigest()


def tidy_one(entry, build, stamps, config):
    source = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
    deps = []
    for e in entry.get("all_commands", [entry]):
        d = dependencies(e)
        if d is None:
            deps = None
            break
        deps.extend(d)
    key = stamp_key(entry, sorted(set(deps)), config) if deps is not None else None
    stamp = os.path.join(stamps, key) if key else None
    if stamp and os.path.exists(stamp):
        return source, ""
    r = subprocess.run(["clang-tidy", "-p", build, "--quiet", source], cwd=ROOT, capture_output=True, text=True)
    findings = [l for l in r.stdout.splitlines() if ": warning:" in l or ": error:" in l]
    if r.returncode != 0 and not findings:
        findings = [f"{source}: clang-tidy failed ({r.returncode}): {r.stderr.strip()[:500]}"]
    if findings:
        return source, "\n".join([r.stdout.strip()] if r.stdout.strip() else findings)
    if stamp:
        open(stamp, "w").close()
    return source, ""


def main():
    p = argparse.ArgumentParser()
    p.add_argument("build")
    p.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    p.add_argument("--fix-format", action="store_true")
    o = p.parse_args()
    build = os.path.abspath(o.build)

    failed = False
    bad = check_format(tracked_sources(), o.fix_format)
    if bad:
        failed = True
        print("lint: not formatted as .clang-format says (run: clang-format -i FILE):")
        for f in bad:
            print("  " + f)

    db_path = os.path.join(build, "compile_commands.json")
    if not os.path.exists(db_path):
        print(f"lint: no compile database in {build} (configure the build first)")
        return 1
    with open(db_path) as f:
        db = json.load(f)
    build_tree = build + os.sep
    # One clang-tidy run per source file: given -p, it checks the file under
    # every command the database holds for it (a file built into two targets
    # is checked twice in that one run, so running it once per entry would
    # check it four times).
    units, seen = [], set()
    for e in db:
        source = os.path.normpath(os.path.join(e["directory"], e["file"]))
        # Our own translation units only: not generated files in the build tree.
        if source.startswith(ROOT + os.sep) and not source.startswith(build_tree) and "/build/" not in source[len(ROOT):]:
            if source not in seen:
                seen.add(source)
                units.append(dict(e, all_commands=[x for x in db if os.path.normpath(os.path.join(x["directory"], x["file"])) == source]))
    with open(os.path.join(ROOT, ".clang-tidy"), "rb") as f:
        config = f.read()
    config += subprocess.run(["clang-tidy", "--version"], capture_output=True).stdout
    stamps = os.path.join(build, "lint-stamps")
    os.makedirs(stamps, exist_ok=True)
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, o.jobs)) as pool:
        results = list(pool.map(lambda e: tidy_one(e, build, stamps, config), units))
    for source, report in results:
        if report:
            failed = True
            print(report)
    if failed:
        print("lint: FAILED")
        return 1
    print(f"lint: {len(units)} source files clean, formatting clean")
    return 0


if __name__ == "__main__":
    sys.exit(main())
