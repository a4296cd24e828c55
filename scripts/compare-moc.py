#!/usr/bin/env python3
"""Runs Qt's moc and the light moc (cmake/lean-moc.sh) on every header and source
that AUTOMOC hands to moc in the given build folders, with the very arguments
AUTOMOC gives, and compares the two outputs byte for byte.

usage: compare-moc.py [--jobs N] [--every N] [--verbose] BUILD_DIR...   (configured build folders)
Folders built with TALVEX_LEAN_MOC=OFF are left out. Exits 1 if any output differs
or either moc fails.
"""
import argparse
import concurrent.futures
import glob
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

parser = argparse.ArgumentParser()
parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
parser.add_argument("--every", type=int, default=1, help="compare only every Nth file (a sample)")
parser.add_argument("--verbose", action="store_true", help="name the files passed on to Qt's moc")
parser.add_argument("build_dirs", nargs="+")
options = parser.parse_args()


def predefs(info):
    """The compiler's predefined macros as AUTOMOC writes them (made here if the
    folder has not been built yet)."""
    path = info["MOC_PREDEFS_FILE"]
    if path and not os.path.exists(path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as out:
            subprocess.run(info["MOC_PREDEFS_CMD"], stdout=out, check=True)
    return path


jobs = []
seen = set()
for build_dir in options.build_dirs:
    for info_file in sorted(glob.glob(os.path.join(os.path.abspath(build_dir), "**", "AutogenInfo.json"),
                                      recursive=True)):
        with open(info_file) as f:
            info = json.load(f)
        lean_moc = info.get("QT_MOC_EXECUTABLE")
        if not lean_moc or not lean_moc.endswith("/lean-moc/bin/moc"):
            continue
        with open(lean_moc) as f:
            moc = re.search(r"--moc '([^']+)'", f.read()).group(1)
        macro = re.compile(r"^[ \t]*(%s)\b" % "|".join(info["MOC_MACRO_NAMES"]), re.M)
        args = ["-D" + d for d in info["MOC_DEFINITIONS"]] + ["-I" + i for i in info["MOC_INCLUDES"]]
        args += info["MOC_OPTIONS"]
        path = predefs(info)
        if path:
            args += ["--include", path]
        files = [h[0] for h in info["HEADERS"] if "M" in h[1]] + [s[0] for s in info["SOURCES"] if "M" in s[1]]
        for name in files:
            if not os.path.exists(name):
                continue
            with open(name, errors="replace") as f:
                if not macro.search(f.read()):
                    continue
            key = (name, tuple(args))
            if key in seen:
                continue
            seen.add(key)
            jobs.append((moc, lean_moc, args, name))

jobs = jobs[::max(1, options.every)]
scratch = tempfile.mkdtemp(prefix="compare-moc-")


def compare(item):
    index, (moc, lean_moc, args, name) = item
    outputs = []
    for kind, program in (("qt", [moc]), ("lean", [lean_moc])):
        # Both outputs sit at the same depth, so the header's relative include matches.
        out_dir = os.path.join(scratch, kind, str(index))
        os.makedirs(out_dir, exist_ok=True)
        out = os.path.join(out_dir, "moc_out.cpp")
        result = subprocess.run(program + args + ["-o", out, "--output-dep-file", name],
                                capture_output=True, text=True)
        if result.returncode != 0:
            return name, f"{kind} moc failed: {result.stderr.strip()}", False
        with open(out, "rb") as f:
            outputs.append(f.read())
    # Qt's moc ran behind the light one if its dependencies name Qt's headers.
    with open(os.path.join(scratch, "lean", str(index), "moc_out.cpp.d")) as f:
        passed_on = "/usr/include/" in f.read()
    if outputs[0] != outputs[1]:
        diff = subprocess.run(["diff", os.path.join(scratch, "qt", str(index), "moc_out.cpp"),
                               os.path.join(scratch, "lean", str(index), "moc_out.cpp")],
                              capture_output=True, text=True).stdout
        return name, "outputs differ:\n" + "\n".join(diff.splitlines()[:20]), passed_on
    return name, None, passed_on


different = passed = 0
with concurrent.futures.ThreadPoolExecutor(max_workers=options.jobs) as pool:
    for name, problem, passed_on in pool.map(compare, enumerate(jobs)):
        passed += passed_on
        if problem:
            different += 1
            print(f"{os.path.relpath(name, top)}: {problem}")
        elif options.verbose and passed_on:
            print(f"{os.path.relpath(name, top)}: identical (passed on to Qt's moc)")
shutil.rmtree(scratch, ignore_errors=True)
print(f"moc runs compared: {len(jobs)}, identical: {len(jobs) - different}, different: {different} "
      f"(the light moc passed {passed} of them on to Qt's moc)")
# Nothing found to compare proves nothing: the trees' moc settings were not read.
sys.exit(1 if different or not jobs else 0)
