#!/usr/bin/env python3
"""A light front for Qt's moc, used as AUTOMOC's moc (cmake/Talvex.cmake talvex_lean_moc).

moc reads every header a header includes, Qt's and the standard library's too, once
per header; that made up most of its time. This front passes on only the project's
own include folders, and in their place one prepared header of the macros Qt's
headers define (made once per build folder by `--prepare`), so the project's headers
parse as before.

What moc still learns from Qt's headers is which of Qt's classes and namespaces have
a meta object: a signal argument `QTreeWidget*` is registered, and a property of an
enumeration `Qt::Alignment` names Qt's meta object, only if moc read that class's
header for this header. Whether it did cannot be told without reading them, so when
the output names any of Qt's classes with a meta object (listed by `--prepare`), or
moc failed, the header is run through Qt's moc with every folder, as AUTOMOC would.
scripts/compare-moc.py checks that the outputs match Qt's moc for every header.

usage: lean-moc.py --moc MOC --prepared DIR --own DIR... MOC_ARGUMENTS...
       lean-moc.py --prepare DIR --compiler CXX [-D...] [-I...] HEADER_NAME...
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
IDENTIFIER = re.compile(r"[A-Za-z_]\w*")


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


def names_in_output(path):
    """The identifiers in the type names and other strings of the meta objects."""
    found = set()
    with open(path, errors="replace") as f:
        for line in f:
            if line.startswith("QT_MOC_LITERAL("):
                comment = line.find('// "')
                if comment >= 0:
                    found.update(IDENTIFIER.findall(line[comment + 4:]))
    return found


def run(argv):
    moc, prepared, own, args = None, None, [], []
    i = 0
    while i < len(argv):
        if argv[i] == "--moc":
            moc = argv[i + 1]
        elif argv[i] == "--prepared":
            prepared = argv[i + 1]
        elif argv[i] == "--own":
            own.append(os.path.abspath(argv[i + 1]))
        else:
            args = argv[i:]
            break
        i += 2
    lean = []
    for a in args:
        if a.startswith("-I"):
            folder = os.path.abspath(a[2:])
            if not any(folder == o or folder.startswith(o + "/") for o in own):
                continue
        lean.append(a)
    output = args[args.index("-o") + 1] if "-o" in args else None
    macros = os.path.join(prepared, "qt-macros.h")
    if output and os.path.exists(macros):
        position = max([k + 2 for k, a in enumerate(lean) if a == "--include"] or [0])
        lean[position:position] = ["--include", macros]
        # moc's messages wait in a file: if Qt's moc runs after all, only its own count.
        messages = output + ".lean-moc.log"
        pid = os.posix_spawn(moc, [moc] + lean, os.environ, file_actions=[
            (os.POSIX_SPAWN_OPEN, 2, messages, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)])
        _, status = os.waitpid(pid, 0)
        if os.waitstatus_to_exitcode(status) == 0:
            with open(os.path.join(prepared, "qt-meta-names.txt")) as f:
                meta = set(f.read().split())
            if not (names_in_output(output) & meta):
                with open(messages, "rb") as f:
                    sys.stderr.buffer.write(f.read())
                os.unlink(messages)
                return 0
        os.unlink(messages)
    os.execv(moc, [moc] + args)


if __name__ == "__main__":
    sys.exit(prepare(sys.argv) if "--prepare" in sys.argv else run(sys.argv[1:]))
