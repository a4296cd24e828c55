"""clang's parser run inside the header check's own process, through clang's C library
(libclang, which the clang package installs beside the compiler).

Each start of clang++ loads the LLVM libraries anew, about a tenth of a second of
processor time; a header read with its precompiled anchor takes less than that to
parse. Here the libraries are loaded once, and each header is still parsed as a
translation unit of its own, from the same command (compiler path, flags, anchor),
with nothing shared between two headers but the loaded code.

Only a clean parse is taken from here: a header the library reports any error for,
or cannot parse at all, is checked again by clang++ itself, whose verdict and
messages count (check-includes.py).
"""
import ctypes
import glob
import os
import subprocess
import sys
import tempfile

ERROR = 3  # CXDiagnostic_Error; CXDiagnostic_Fatal is 4


def search_folders(lines):
    """The folders of a -v report's "#include <...>" search list (real paths); None when
    the report has no such list."""
    try:
        start = lines.index("#include <...> search starts here:") + 1
        end = lines.index("End of search list.")
    except ValueError:
        return None
    return [os.path.realpath(line.strip()) for line in lines[start:end]]


class _String(ctypes.Structure):
    _fields_ = [("data", ctypes.c_void_p), ("flags", ctypes.c_uint)]


def _library_next_to(clang):
    """The libclang of the clang++ given: in the lib folder beside its bin folder."""
    lib = os.path.join(os.path.dirname(os.path.dirname(os.path.realpath(clang))), "lib")
    found = sorted(glob.glob(os.path.join(lib, "libclang.so*")) + glob.glob(os.path.join(lib, "libclang-*.so*")))
    found = [path for path in found if "libclang-cpp" not in path]
    return found[0] if found else None


class InProcessClang:
    def __init__(self, clang):
        self.clang = clang
        path = _library_next_to(clang)
        if not path:
            raise OSError(f"no libclang beside {clang}")
        lib = ctypes.CDLL(path)
        lib.clang_createIndex.restype = ctypes.c_void_p
        lib.clang_createIndex.argtypes = [ctypes.c_int, ctypes.c_int]
        lib.clang_parseTranslationUnit2FullArgv.restype = ctypes.c_int
        lib.clang_parseTranslationUnit2FullArgv.argtypes = [
            ctypes.c_void_p, ctypes.c_char_p, ctypes.POINTER(ctypes.c_char_p), ctypes.c_int,
            ctypes.c_void_p, ctypes.c_uint, ctypes.c_uint, ctypes.POINTER(ctypes.c_void_p)]
        lib.clang_getNumDiagnostics.restype = ctypes.c_uint
        lib.clang_getNumDiagnostics.argtypes = [ctypes.c_void_p]
        lib.clang_getDiagnostic.restype = ctypes.c_void_p
        lib.clang_getDiagnostic.argtypes = [ctypes.c_void_p, ctypes.c_uint]
        lib.clang_getDiagnosticSeverity.restype = ctypes.c_int
        lib.clang_getDiagnosticSeverity.argtypes = [ctypes.c_void_p]
        lib.clang_disposeDiagnostic.argtypes = [ctypes.c_void_p]
        lib.clang_disposeTranslationUnit.argtypes = [ctypes.c_void_p]
        lib.clang_disposeIndex.argtypes = [ctypes.c_void_p]
        self.lib = lib
        self.directory = os.getcwd()

    def _parse(self, command, show=False):
        """0 errors: True; errors or no parse: False."""
        args = [self.clang.encode()] + [word.encode() for word in command[1:]]
        argv = (ctypes.c_char_p * len(args))(*args)
        index = self.lib.clang_createIndex(0, 1 if show else 0)
        unit = ctypes.c_void_p()
        try:
            if self.lib.clang_parseTranslationUnit2FullArgv(index, None, argv, len(args), None, 0, 0,
                                                            ctypes.byref(unit)) != 0:
                return False
            clean = True
            for number in range(self.lib.clang_getNumDiagnostics(unit)):
                diagnostic = self.lib.clang_getDiagnostic(unit, number)
                if self.lib.clang_getDiagnosticSeverity(diagnostic) >= ERROR:
                    clean = False
                self.lib.clang_disposeDiagnostic(diagnostic)
            self.lib.clang_disposeTranslationUnit(unit)
            return clean
        finally:
            self.lib.clang_disposeIndex(index)

    def search_list(self, flags):
        """The folders the library searches for #include <...> with these flags (real paths),
        read from its -v report on this process's standard error."""
        with tempfile.NamedTemporaryFile("w+", suffix=".h") as probe, tempfile.TemporaryFile("w+") as report:
            sys.stderr.flush()
            saved = os.dup(2)
            os.dup2(report.fileno(), 2)
            try:
                self._parse([self.clang] + flags + ["-v", "-fsyntax-only", "-x", "c++", probe.name], show=True)
            finally:
                os.dup2(saved, 2)
                os.close(saved)
            report.seek(0)
            return search_folders(report.read().splitlines())

    def passes(self, command, directory):
        """Whether the header of this clang command parses without an error. Relative paths
        in a command are read from this process's folder: another folder's commands are
        not taken (False)."""
        if os.path.realpath(directory) != os.path.realpath(self.directory):
            return False
        return self._parse(command)


def compiler_search_list(clang, flags, directory):
    result = subprocess.run([clang] + flags + ["-E", "-v", "-x", "c++", "/dev/null", "-o", "/dev/null"],
                            cwd=directory, capture_output=True, text=True)
    return search_folders(result.stderr.splitlines())


def load(clang, flags, directory):
    """The in-process parser for this clang++, or None (no library, or one that searches
    other include folders than clang++ does with these flags)."""
    try:
        parser = InProcessClang(clang)
    except OSError:
        return None
    own = compiler_search_list(clang, flags, directory)
    theirs = parser.search_list(flags)
    if own is None or own != theirs:
        print("header check: clang's library searches other include folders than clang++; clang++ parses")
        return None
    return parser
