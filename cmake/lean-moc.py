#!/usr/bin/env python3
"""Prepares what the light moc (cmake/lean-moc.sh) reads instead of Qt's headers, once
per build folder (cmake/Talvex.cmake talvex_lean_moc): the macros Qt's headers define,
and the names of Qt's classes and namespaces that have a meta object (the front runs
Qt's own moc where an output names one of them; lean-moc.sh says why).

usage: lean-moc.py --prepare DIR --compiler CXX [-D...] [-I...] HEADER_NAME...
"""
import os
import re
import sys

# A class or namespace being defined (its name followed by a base list or a brace,
# after any number of attributes), not one declared ahead or named in a friend.
DECLARATION_OR_META = re.compile(
    rb"\b(?:class|struct|namespace)\s+(?:__attribute__\s*\(\(.*?\)\)\s*)*([A-Za-z_]\w*)(?=\s*(?:final\s*)?[:{])"
    rb"|\b(?:Q_OBJECT|Q_GADGET|Q_NAMESPACE|Q_NAMESPACE_EXPORT)\b")
INTERFACE = re.compile(rb"Q_DECLARE_INTERFACE\s*\(\s*([\w:]+)")


def prepare(argv):
    """Writes DIR/qt-macros.h (the macros defined in the foreign headers, in their
    final state as seen with Q_MOC_RUN) and DIR/qt-meta-names.txt (the classes and
    namespaces with a meta object, and interfaces, declared there)."""
    import subprocess

    out_dir = argv[argv.index("--prepare") + 1]
    compiler = argv[argv.index("--compiler") + 1]
    flags = [a for a in argv[1:] if a.startswith("-") and a not in ("--prepare", "--compiler")]
    folders = [os.path.realpath(a[2:]) for a in argv if a.startswith("-I")]
    names = [a for a in argv[1:] if not a.startswith("-") and a not in (out_dir, compiler)]
    # A header that does not compile here (e.g. one needing a Qt module that is not
    # installed) cannot be included by the project either: it is left out.
    while True:
        source = "".join(f"#include <{n}>\n" for n in names)
        result = subprocess.run([compiler, "-E", "-dD", "-DQ_MOC_RUN", "-x", "c++"] + flags + ["-"],
                                input=source.encode(), capture_output=True)
        if result.returncode == 0:
            break
        failing = {int(n) for n in re.findall(rb"from <stdin>:(\d+)", result.stderr)}
        failing |= {int(n) for n in re.findall(rb"^<stdin>:(\d+):", result.stderr, re.M)}
        if not failing:
            sys.stderr.write(result.stderr.decode(errors="replace"))
            return 1
        names = [n for k, n in enumerate(names, 1) if k not in failing]
    marker = re.compile(rb'^# \d+ "([^"]*)"')
    foreign = False
    macros, code, meta, files = [], [], set(), set()
    last_declared = None
    for line in result.stdout.split(b"\n"):
        m = marker.match(line)
        if m:
            path = os.path.realpath(m.group(1).decode(errors="replace"))
            foreign = any(path.startswith(f + "/") for f in folders)
            if foreign:
                files.add(path)
            continue
        if not foreign:
            continue
        if line.startswith((b"#define ", b"#undef ")):
            macros.append(line)
        elif not line.startswith(b"#"):
            code.append(line)
    # Each meta macro belongs to the class or namespace declared last before it.
    for token in DECLARATION_OR_META.finditer(b"\n".join(code)):
        if token.group(1):
            last_declared = token.group(1)
        elif last_declared:
            meta.add(last_declared)
    for path in files:
        with open(path, "rb") as f:
            meta.update(INTERFACE.findall(f.read()))
    os.makedirs(out_dir, exist_ok=True)
    with open(os.path.join(out_dir, "qt-macros.h"), "wb") as f:
        f.write(b"\n".join(macros) + b"\n")
    with open(os.path.join(out_dir, "qt-meta-names.txt"), "wb") as f:
        f.write(b"\n".join(sorted(n.split(b"::")[-1] for n in meta)) + b"\n")
    return 0


if __name__ == "__main__":
    sys.exit(prepare(sys.argv))
