#!/usr/bin/env python3
"""Compiles every header of the libraries on its own (syntax only), with the flags of
its folder's library, so a header that leans on an include it does not make fails
here even when the unity batches of the build hide it.

usage: check-includes.py BUILD_DIR [JOBS]   (BUILD_DIR configured with compile commands)
"""
import concurrent.futures
import json
import os
import shlex
import subprocess
import sys

build_dir = os.path.abspath(sys.argv[1])
jobs = int(sys.argv[2]) if len(sys.argv) > 2 else os.cpu_count() or 2
top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# One compile command per source folder: the first object built for it.
flags_of_folder = {}
with open(os.path.join(build_dir, "compile_commands.json")) as commands:
    for entry in json.load(commands):
        words = shlex.split(entry["command"])
        output = words[words.index("-o") + 1]
        marker = output.find("/CMakeFiles/")
        if marker < 0:
            continue
        folder = os.path.join(top, output[:marker])
        if folder in flags_of_folder:
            continue
        kept, skip = [], False
        for word in words:
            if skip:
                skip = False
                continue
            if word in ("-o", "-c", "-MF", "-MT"):
                skip = True
                continue
            if word in ("-MD", "-MMD") or word.endswith(entry["file"]) or word.endswith(".cxx"):
                continue
            kept.append(word)
        flags_of_folder[folder] = (entry["directory"], kept)

checks = []
for folder, (directory, flags) in sorted(flags_of_folder.items()):
    if not (folder.startswith(os.path.join(top, "src")) or folder.startswith(os.path.join(top, "platform"))):
        continue
    for root, _, files in os.walk(folder):
        for name in sorted(files):
            if name.endswith(".h"):
                header = os.path.join(root, name)
                command = [word for word in flags if word not in ("ccache", "/usr/bin/ccache")]
                checks.append((header, directory, command + ["-fsyntax-only", "-x", "c++", header]))


def check(item):
    header, directory, command = item
    result = subprocess.run(command, cwd=directory, capture_output=True, text=True)
    return header, result.returncode, result.stderr


failed = 0
with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
    for header, code, errors in pool.map(check, checks):
        if code != 0:
            failed += 1
            print(f"{os.path.relpath(header, top)} does not compile on its own:\n{errors}")
print(f"headers checked: {len(checks)}, not self-contained: {failed}")
sys.exit(1 if failed else 0)
