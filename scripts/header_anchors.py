"""Precompiled outside headers for the header check (check-includes.py), each read only
by headers that include it themselves.

Parsing a header on its own is mostly parsing the Qt headers it includes. Each header
gets at most one "anchor": one of the outside headers (Qt's, the standard library's,
the plot widgets') that its opening block of includes includes, or the opening block
of a project header that block includes (and so on); of those, the heaviest that other
headers share. An anchor is precompiled once for the headers that share it, and they
are parsed with it read before their first line.

Why that checks the same thing: a header H whose opening block includes A (directly
or through the project's headers) sees everything A brings in any case; with A read
first, H sees the same files, A's a few lines earlier. A header that leans on an
include it does not make still fails: what it lacks is in none of the files it
includes, so not in A either. The opening block ends at the first line of code or
at any directive but #include, #pragma and the conditionals (whose includes count
for nothing), so no macro of H's own comes before A. What can move is only which of
two headers reports a fault: in H = { #include "B.h"  #include <A> }, a B.h that
leans on A fails in H's parse only without the anchor, but B.h is checked on its own
as well and fails there. And a header that fails with its anchor is parsed again
without it: that parse decides (check-includes.py).

An anchor whose files include all of another's is precompiled on top of that one
(<QLabel> on <QWidget>), which makes it a tenth of the work: its readers still see
the same files, the base's a little before the rest, as the anchor's come before the
reader's own. Only one level deep: clang 14 crashed on deeper chains.

The headers of two folders share an anchor's precompiled header when their commands
differ at most in macros and include folders, and that makes no difference to the
anchor: every include in the files it may include (all of them, conditions aside)
finds the same file with either command's folders, and none of those files names a
macro that only one of the two commands defines (or defines otherwise).
"""
import concurrent.futures
import os
import re
import shutil
import subprocess
import tempfile

INCLUDE = re.compile(r'\s*#\s*include\s*([<"])([^>"]+)[>"]')
INCLUDE_NEXT = re.compile(r'\s*#\s*include_next\s*[<"]([^>"]+)[>"]')
# A precompiled anchor costs about one parse: one that a single header reads saves
# nothing, nor one of a few small headers.
MIN_READERS = 2
MIN_WEIGHT = 1000000


def opening_includes(path, cache={}):
    """The includes of the file's opening block, as (kind, name), kind '<' or '"'.
    Includes inside a conditional are left out (they may not be taken)."""
    if path in cache:
        return cache[path]
    found, depth, comment = [], 0, False
    with open(path, errors="replace") as source:
        for line in source:
            text = line.strip()
            if comment:
                if "*/" not in text:
                    continue
                comment, text = False, text.split("*/", 1)[1].strip()
            if text.startswith("/*"):
                if "*/" not in text:
                    comment = True
                    continue
                text = text.split("*/", 1)[1].strip()
            if not text or text.startswith("//"):
                continue
            if not text.startswith("#"):
                break
            word = re.match(r"#\s*([a-z]*)", text).group(1)
            if word in ("if", "ifdef", "ifndef"):
                depth += 1
            elif word == "endif":
                depth -= 1
            elif word in ("else", "elif", "pragma"):
                pass
            elif word == "include":
                match = INCLUDE.match(text)
                if match and depth == 0:
                    found.append((match.group(1), match.group(2)))
            else:
                break
    cache[path] = found
    return found


def all_includes(path, cache={}):
    """Every include of a file, conditional or not; kind "next" for #include_next."""
    if path not in cache:
        found = []
        for line in text_of(path).splitlines():
            match = INCLUDE.match(line)
            if match:
                found.append((match.group(1), match.group(2)))
            match = INCLUDE_NEXT.match(line)
            if match:
                found.append(("next", match.group(1)))
        cache[path] = found
    return cache[path]


def text_of(path, cache={}):
    if path not in cache:
        with open(path, errors="replace") as source:
            cache[path] = source.read()
    return cache[path]


def macros(base):
    """The macros the command defines, by name."""
    defined = {}
    for word in base:
        if word.startswith("-D"):
            name, _, value = word[2:].partition("=")
            defined[name] = value or "1"
    return defined


class Files:
    """Looks files up the way the compiler's #include does, from folder listings."""
    def __init__(self):
        self.listings = {}
        self.found = {}

    def exists(self, folder, name):
        head, tail = os.path.split(name)
        folder = os.path.join(folder, head) if head else folder
        if folder not in self.listings:
            try:
                self.listings[folder] = set(os.listdir(folder))
            except OSError:
                self.listings[folder] = set()
        return tail in self.listings[folder] and os.path.isfile(os.path.join(folder, tail))

    def every(self, name, search):
        """Every file by that name in the search folders, in order (#include_next
        takes one of them)."""
        return tuple(os.path.realpath(os.path.join(folder, name)) for folder in search if self.exists(folder, name))

    def resolve(self, kind, name, including, search):
        key = (kind, name, os.path.dirname(including) if kind == '"' else None, search)
        if key not in self.found:
            folders = ([os.path.dirname(including)] if kind == '"' else []) + list(search)
            self.found[key] = next((os.path.realpath(os.path.join(folder, name))
                                    for folder in folders if self.exists(folder, name)), None)
        return self.found[key]


class Anchors:
    def __init__(self, top, clang, checks, jobs):
        self.top = os.path.realpath(top)
        self.jobs = jobs
        self.files = Files()
        self.folder = tempfile.mkdtemp(prefix="header-check-")
        self.search_lists = {}
        self.closures = {}
        self.unchanged = []   # commands of another shape, run as they are
        plan = []             # (header, directory, base command, group, candidates)
        for header, directory, command in checks:
            base = command[:-4]
            search = None
            if command[-4:] == ["-fsyntax-only", "-x", "c++", header]:
                search = self.search_list(base, directory)
            if search is None:
                self.unchanged.append((header, directory, command))
                continue
            candidates = self.outside_includes(header, search)
            candidates = [anchor for anchor in candidates if self.weight(anchor[1], search) >= MIN_WEIGHT]
            candidates.sort(key=lambda anchor: -self.weight(anchor[1], search))
            plan.append((header, directory, base, self.group(base), candidates))
        # Each header's heaviest anchor; where no other header of its group shares that
        # one, the heaviest it shares with others.
        def count(choices):
            readers = {}
            for (_, _, _, group, _), anchor in zip(plan, choices):
                if anchor:
                    readers[(group, anchor)] = readers.get((group, anchor), 0) + 1
            return readers
        choices = [candidates[0] if candidates else None for *_, candidates in plan]
        readers = count(choices)
        shared = {key for key, number in readers.items() if number >= MIN_READERS}
        choices = [next((anchor for anchor in candidates if (group, anchor) in shared), None)
                   for _, _, _, group, candidates in plan]
        readers = count(choices)
        # One precompiled header per anchor and set of commands it reads the same for.
        self.plan = []
        wanted = {}
        for (header, directory, base, group, _), anchor in zip(plan, choices):
            target = None
            if anchor and readers[(group, anchor)] >= MIN_READERS:
                builds = wanted.setdefault((group, anchor), [])
                search = self.search_list(base, directory)
                target = next((build for build in builds if self.same_files(build, base, search, anchor)), None)
                if target is None:
                    target = (len(self.plan), tuple(base), directory, anchor, search)
                    builds.append(target)
            self.plan.append((header, directory, base, target))
        self.precompiled = self.precompile([build for builds in wanted.values() for build in builds])

    def search_list(self, base, directory):
        """The folders clang searches for #include <...> with these flags, in order."""
        key = (tuple(base), directory)
        if key not in self.search_lists:
            result = subprocess.run(base + ["-E", "-v", "-x", "c++", "/dev/null", "-o", "/dev/null"],
                                    cwd=directory, capture_output=True, text=True)
            lines = result.stderr.splitlines()
            try:
                start = lines.index("#include <...> search starts here:") + 1
                end = lines.index("End of search list.")
                self.search_lists[key] = tuple(os.path.normpath(os.path.join(directory, line.strip()))
                                               for line in lines[start:end])
            except ValueError:
                self.search_lists[key] = None
        return self.search_lists[key]

    def own(self, path):
        return path.startswith(self.top + os.sep)

    def group(self, base):
        """The command without its macros and include folders."""
        kept, skip = [], False
        for word in base:
            if skip:
                skip = False
            elif word == "-isystem":
                skip = True
            elif not word.startswith(("-I", "-D", "-isystem")):
                kept.append(word)
        return tuple(kept)

    def outside_includes(self, header, search):
        """The outside headers that the opening blocks of the header and of the
        project's headers they include (and so on) include, as (name, path): those
        that #include <name> finds."""
        outside, seen, waiting = [], set(), [os.path.realpath(header)]
        while waiting:
            path = waiting.pop()
            if path in seen:
                continue
            seen.add(path)
            for kind, name in opening_includes(path):
                found = self.files.resolve(kind, name, path, search)
                if found is None:
                    continue
                if self.own(found):
                    waiting.append(found)
                elif (name, found) not in outside and self.files.resolve("<", name, path, search) == found:
                    outside.append((name, found))
        return outside

    def closure(self, path, search):
        """Every outside file the outside header may include (conditions aside), its
        weight (bytes: roughly what its parse costs), and every lookup of an include
        on the way with what it found."""
        key = (path, search)
        if key not in self.closures:
            files, lookups, waiting = set(), {}, [path]
            while waiting:
                current = waiting.pop()
                if current in files:
                    continue
                files.add(current)
                for kind, name in all_includes(current):
                    if kind == "next":
                        found = self.files.every(name, search)
                        lookups[(kind, name, None)] = found
                        waiting.extend(found)
                        continue
                    found = self.files.resolve(kind, name, current, search)
                    lookups[(kind, name, current if kind == '"' else None)] = found
                    if found and not self.own(found):
                        waiting.append(found)
            weight = sum(os.path.getsize(file) for file in files)
            self.closures[key] = (weight, files, lookups)
        return self.closures[key]

    def weight(self, path, search):
        return self.closure(path, search)[0]

    def same_files(self, build, reader, reader_search, anchor):
        """Whether the anchor as precompiled for `build` reads the same for the flags
        `reader` (which differ at most in macros and include folders): every include
        on the way finds the same file with the reader's folders, and no macro that
        only one of the two defines (or defines otherwise) is named in those files."""
        _, built, _, _, search = build
        if search == reader_search and macros(built) == macros(reader):
            return True
        _, files, lookups = self.closure(anchor[1], search)
        for (kind, name, including), found in lookups.items():
            if kind == "next":
                if self.files.every(name, reader_search) != found:
                    return False
            elif self.files.resolve(kind, name, including or "", reader_search) != found:
                return False
        ours, theirs = macros(built), macros(reader)
        differing = {name for name in ours.keys() | theirs.keys() if ours.get(name) != theirs.get(name)}
        return not any(name in text_of(file) for file in files for name in differing)

    def bases(self, builds):
        """For each anchor, the one it is precompiled on top of, or None. Every base is
        precompiled whole: clang 14 crashed on chains deeper than that, and its readers
        took longer to load them. The heaviest anchors choose first: each takes the
        heaviest base already chosen that it contains, or else makes the heaviest it
        contains a base."""
        chosen, whole = {}, set()
        for target in sorted(builds, key=lambda build: -self.weight(build[3][1], build[4])):
            if target in whole:
                chosen[target] = None
                continue
            # One already on top of another cannot be a base.
            candidates = [other for other in self.candidate_bases(target, builds)
                          if chosen.get(other) is None]
            taken = [other for other in candidates if other in whole]
            base = (taken or candidates or [None])[0]
            if base is not None:
                whole.add(base)
            chosen[target] = base
        return chosen

    def candidate_bases(self, target, builds):
        """The other anchors this one could be precompiled on top of, heaviest first: those
        whose files are all among its own, precompiled with a command that reads them the
        same (as for a reader that shares one). A reader sees the same files either way
        (the base's are included by the anchor itself), the base's a little earlier, as
        the anchor's are before the reader's. A base's own file may be one the anchor does
        not include when it only includes files the anchor does (Qt's <QWidget> is the
        line #include "qwidget.h")."""
        _, base, directory, anchor, search = target
        files = self.inner_files(anchor[1], search)
        candidates = [other for other in builds
                      if other is not target and other[2] == directory
                      and self.group(other[1]) == self.group(base)
                      and self.inner_files(other[3][1], search) < files
                      and self.same_files(other, list(base), search, other[3])]
        return sorted(candidates, key=lambda other: -self.weight(other[3][1], search))

    def inner_files(self, path, search):
        """The anchor's files, without its own when that only includes others of them."""
        files = self.closure(path, search)[1]
        return files - {path} if self.only_includes(path, files, search) else files

    def only_includes(self, path, files, search):
        """Whether the file holds nothing but #include lines (blank lines aside) of files
        among these."""
        lines = [line.strip() for line in text_of(path).splitlines() if line.strip()]
        for line in lines:
            match = INCLUDE.match(line)
            if not match or line[match.end():].strip():
                return False
            kind = "<" if match.group(1) == "<" else '"'
            if self.files.resolve(kind, match.group(2), path, search) not in files:
                return False
        return bool(lines)

    def precompile(self, builds):
        def build(target, on=None):
            number, base, directory, anchor, _ = target
            source = os.path.join(self.folder, f"anchor{number}.h")
            output = os.path.join(self.folder, f"anchor{number}.pch")
            # Spelt as the headers spell it: found through the same folder, a header
            # of the compiler's own that includes the system's (#include_next) reaches it.
            with open(source, "w") as text:
                text.write(f"#include <{anchor[0]}>\n")
            # The templates the anchor leaves to instantiate are instantiated once here,
            # as in the build's own precompiled headers, not again in every reader: that
            # halved a reader's parse. What a reader declares itself is checked as before.
            command = list(base) + (["-include-pch", on] if on else []) + [
                "-fpch-instantiate-templates", "-x", "c++-header", source, "-o", output]
            result = subprocess.run(command, cwd=directory, capture_output=True, text=True)
            if result.returncode != 0 and on:
                # Precompiled whole, as if it had no base.
                whole_after_all.add(target)
                return build(target)
            if result.returncode != 0:
                print(f"header check: <{anchor[0]}> did not precompile; its readers parse it:\n{result.stderr}")
                return None
            return output
        # Most anchors contain the widget or the object headers: precompiled on top of
        # them, an anchor costs a tenth of its whole parse. The bases first.
        bases = self.bases(builds)
        outputs, whole_after_all = {}, set()
        with concurrent.futures.ThreadPoolExecutor(max_workers=self.jobs) as pool:
            wave = [target for target in builds if bases[target] is None]
            outputs.update(zip(wave, pool.map(build, wave)))
            wave = [target for target in builds if bases[target] is not None]
            outputs.update(zip(wave, pool.map(build, wave, [outputs.get(bases[target]) for target in wave])))
        self.chained = sum(1 for target in builds if bases[target] is not None and outputs.get(bases[target])
                           and target not in whole_after_all)
        return {target: output for target, output in outputs.items() if output}

    def commands(self):
        result = list(self.unchanged)
        for header, directory, base, target in self.plan:
            pch = self.precompiled.get(target)
            read = ["-include-pch", pch] if pch else []
            result.append((header, directory, base + read + ["-fsyntax-only", "-x", "c++", header]))
        return result

    @staticmethod
    def plain(command):
        """The command without its precompiled anchor."""
        if "-include-pch" not in command:
            return command
        at = command.index("-include-pch")
        return command[:at] + command[at + 2:]

    def summary(self):
        readers = sum(1 for *_, target in self.plan if target in self.precompiled)
        return (f"precompiled anchors: {len(self.precompiled)} ({self.chained} on top of another), "
                f"read by {readers} headers")

    def remove(self):
        shutil.rmtree(self.folder, ignore_errors=True)
