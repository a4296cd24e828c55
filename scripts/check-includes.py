#!/usr/bin/env python3
"""Compiles every header of the libraries on its own (syntax only), with the flags of
its folder's library, so a header that leans on an include it does not make fails
here even when the unity batches of the build hide it.

The headers are parsed by clang, which does it in about two thirds of gcc's time,
with the build's own flags and include folders. Before that, for every folder the
include search list clang would use is compared with the build compiler's: the same
folders in the same order (the compilers' own folders of built-in headers aside), so
each header finds the very files it finds in the build. Where they differ, or clang is
missing, the build's compiler parses the headers (TALVEX_HEADER_COMPILER=build forces it).

usage: check-includes.py BUILD_DIR [JOBS [HEADER...]]   (BUILD_DIR configured with compile
commands; HEADERs: check only these)
"""
import concurrent.futures
import json
import os
import shlex
import shutil
import subprocess
import sys

import in_process_clang  # beside this script

build_dir = os.path.abspath(sys.argv[1])
jobs = int(sys.argv[2]) if len(sys.argv) > 2 else os.cpu_count() or 2
only = {os.path.realpath(header) for header in sys.argv[3:]}
top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

def without_precompiled_headers(words):
    """The command without CMake's precompiled header: clang's '-Xclang -include-pch
    -Xclang X -Xclang -include -Xclang Y', gcc's '-include Y' (Y: cmake_pch.hxx)."""
    kept, i = [], 0
    while i < len(words):
        if words[i:i + 2] in (["-Xclang", "-include-pch"], ["-Xclang", "-include"]) and \
                i + 3 < len(words) and words[i + 2] == "-Xclang":
            i += 4
            continue
        if words[i] == "-include" and i + 1 < len(words) and "cmake_pch" in words[i + 1]:
            i += 2
            continue
        kept.append(words[i])
        i += 1
    if any("cmake_pch" in word for word in kept):
        sys.exit("header check: a precompiled header is left in the command: " + " ".join(kept))
    return kept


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
        # The precompiled Qt headers go too: they would stand in for a missing include.
        words = without_precompiled_headers(words)
        kept, skip = [], False
        for word in words:
            if not kept and os.path.basename(word) == "ccache":
                continue
            if skip:
                skip = False
                continue
            if word in ("-o", "-c", "-MF", "-MT"):
                skip = True
                continue
            # A header compiled as the main file draws warnings no build shows
            # ("#pragma once in main file"); the build itself judges warnings.
            if word in ("-MD", "-MMD", "-Werror") or word.endswith(entry["file"]) or word.endswith(".cxx"):
                continue
            kept.append(word)
        flags_of_folder[folder] = (entry["directory"], kept)

def search_list(compiler, flags, directory):
    """The folders searched for #include <...>, the compiler's built-in headers' left out."""
    result = subprocess.run([compiler] + flags + ["-E", "-v", "-x", "c++", "/dev/null", "-o", "/dev/null"],
                            cwd=directory, capture_output=True, text=True)
    builtin = subprocess.run([compiler, "-print-file-name=include"], capture_output=True,
                             text=True).stdout.strip()
    folders = in_process_clang.search_folders(result.stderr.splitlines())
    if folders is None:
        return None
    return [f for f in folders if f != os.path.realpath(builtin)]


def clang_for(build_compiler):
    if os.environ.get("TALVEX_HEADER_COMPILER") == "build":
        return None
    clang = shutil.which("clang++")
    if not clang:
        return None
    # The build's own clang searches its own folders.
    if os.path.realpath(clang) == os.path.realpath(build_compiler):
        return clang
    for folder, (directory, flags) in sorted(flags_of_folder.items()):
        own = search_list(build_compiler, flags[1:], directory)
        theirs = search_list(clang, flags[1:], directory)
        if own is None or own != theirs:
            print(f"header check with {build_compiler}: clang's include folders differ for {folder}")
            return None
    return clang


checks = []
build_compilers = {flags[0] for _, flags in flags_of_folder.values()}
clang = clang_for(build_compilers.pop()) if len(build_compilers) == 1 else None
print(f"header check compiler: {clang or 'the build compiler'}")
for folder, (directory, flags) in sorted(flags_of_folder.items()):
    if not (folder.startswith(os.path.join(top, "src")) or folder.startswith(os.path.join(top, "platform"))):
        continue
    for root, _, files in os.walk(folder):
        for name in sorted(files):
            if name.endswith(".h"):
                header = os.path.join(root, name)
                if only and os.path.realpath(header) not in only:
                    continue
                command = list(flags)
                if clang:
                    command = [clang, "-Wno-unknown-warning-option"] + command[1:]
                checks.append((header, directory, command + ["-fsyntax-only", "-x", "c++", header]))


# Most of a header's parse is spent in the Qt headers it includes. With clang, an outside
# header that several headers include at the top (themselves or through the project's
# headers they include) is precompiled once, and those headers read it before their
# first line: they see the same files as without it, so one that leans on an include
# it does not make still fails (header_anchors.py says why). TALVEX_HEADER_ANCHORS=0
# parses every header from scratch.
anchors = None
if clang and os.environ.get("TALVEX_HEADER_ANCHORS", "1") != "0":
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import header_anchors
    anchors = header_anchors.Anchors(top, clang, checks, jobs)
    checks = anchors.commands()
    print(f"header check {anchors.summary()}")


# clang's parser loaded once into this process parses the headers (in_process_clang.py):
# starting clang++ for each one cost more than its parse. A header it finds fault with
# is checked again by clang++, whose verdict counts. TALVEX_HEADER_IN_PROCESS=0 starts
# clang++ for every header.
in_process = None
if clang and checks and os.environ.get("TALVEX_HEADER_IN_PROCESS", "1") != "0":
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import in_process_clang
    directory, flags = next(iter(sorted(flags_of_folder.values())))
    os.chdir(directory)
    in_process = in_process_clang.load(clang, flags[1:], directory)
    print(f"header check parses in process: {'yes' if in_process else 'no'}")


def check(item):
    header, directory, command = item
    if in_process and in_process.passes(command, directory):
        return header, 0, ""
    result = subprocess.run(command, cwd=directory, capture_output=True, text=True)
    if result.returncode != 0 and anchors:
        # The header's own parse, without a precompiled anchor, has the last word.
        plain = anchors.plain(command)
        if plain != command:
            result = subprocess.run(plain, cwd=directory, capture_output=True, text=True)
    return header, result.returncode, result.stderr


failed = 0
try:
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for header, code, errors in pool.map(check, checks):
            if code != 0:
                failed += 1
                print(f"{os.path.relpath(header, top)} does not compile on its own:\n{errors}")
finally:
    if anchors:
        anchors.remove()
print(f"headers checked: {len(checks)}, not self-contained: {failed}")
# No header found proves nothing: the compile commands did not cover the sources.
sys.exit(1 if failed or not checks else 0)
