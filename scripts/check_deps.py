#!/usr/bin/env python3
"""Checks that scripts/deps.sh names every Debian package a finished build used.

Every file the build read from the system (the headers in the compiler's dependency
records, the CMake files the configure step read, every library on the link lines, the
tools it ran: cmake, ninja, the compiler, moc and rcc, python3, what CMake found) is
mapped to its package with dpkg -S. A package that is neither in the list, nor pulled
in by one of its packages (apt-cache depends --recurse --important), nor part of every
Debian root (priority required), nor brought by an optional package the scripts never
install but a test uses where present (QDL_OPTIONAL_PACKAGES) would be missing on a fresh machine: it is named with a
file that needed it, and the check fails.

    check_deps.py BUILD_DIR [--without PACKAGE]...

--without drops packages from the list, to see the check find what they brought.
Exit 0 all found, 1 a package missing, 77 not a Ninja build on Debian (nothing checked).
"""
import argparse
import glob
import json
import os
import re
import shlex
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(HERE)


def run(args, **kw):
    return subprocess.run(args, capture_output=True, text=True, **kw)


def listed_packages(array="QDL_PACKAGES"):
    out = run(["bash", "-c", f'source "$1"; printf "%s\\n" "${{{array}[@]}}"', "_",
               os.path.join(HERE, "deps.sh")], check=True).stdout
    return [p for p in out.split() if p]


def outside(path, build):
    return path.startswith("/") and not path.startswith((TOP + "/", build + "/"))


def compiler_headers(build):
    files = set()
    out = run(["ninja", "-C", build, "-t", "deps"], check=True).stdout
    for line in out.splitlines():
        if line.startswith("    "):
            files.add(os.path.normpath(os.path.join(build, line.strip())))
    return files


def configure_inputs(build):
    # The rule that reruns CMake lists every file the configure step read.
    files = set()
    with open(os.path.join(build, "build.ninja"), encoding="utf-8") as f:
        for line in f:
            if line.startswith("build build.ninja:"):
                files.update(t for t in line.split() if t.startswith("/"))
    return files


def library_dirs():
    out = run(["ld", "--verbose"]).stdout
    dirs = re.findall(r'SEARCH_DIR\("=?([^"]+)"\)', out)
    return dirs or ["/usr/lib/x86_64-linux-gnu", "/usr/lib", "/lib"]


def find_library(name, dirs):
    for d in dirs:
        for candidate in (f"lib{name}.so", f"lib{name}.a"):
            path = os.path.join(d, candidate)
            if os.path.exists(path):
                return path
    return None


def commands_and_links(build):
    """The programs the build ran and the libraries on its link lines; -l names that no
    library folder holds are returned apart (the linker fails on them)."""
    tools, libs, unresolved = set(), set(), set()
    dirs = library_dirs()
    out = run(["ninja", "-C", build, "-t", "commands"], check=True).stdout
    for command in out.splitlines():
        for part in command.split("&&"):
            try:
                words = shlex.split(part)
            except ValueError:
                continue
            if words and words[0] not in (":", "cd"):
                program = words[0] if words[0].startswith("/") else shutil.which(words[0])
                if program:
                    tools.add(program)
            extra_dirs = [w[2:] for w in words if w.startswith("-L") and len(w) > 2]
            for w in words:
                if w.startswith("-l") and len(w) > 2:
                    found = find_library(w[2:], extra_dirs + dirs)
                    (libs.add(found) if found else unresolved.add(w))
                elif w.startswith("/") and re.search(r"\.(so(\.[0-9]+)*|a)$", w):
                    libs.add(w)
    return tools, libs, unresolved


def cmake_found(build):
    # What find_program/find_library/find_path found, and Qt's code generators.
    files = set()
    with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as f:
        for line in f:
            m = re.match(r"^[A-Za-z0-9_]+:(FILEPATH|PATH|STRING)=(/\S+)$", line.strip())
            # Programs only: a library CMake found is not necessarily linked (FindOpenGL
            # finds GLU); the link lines say which are.
            path = m.group(2) if m else ""
            if path and os.path.isfile(path) and os.access(path, os.X_OK) and ".so" not in path:
                files.add(path)
    for info in glob.glob(os.path.join(build, "**", "AutogenInfo.json"), recursive=True):
        with open(info, encoding="utf-8") as f:
            data = json.load(f)
        for key, value in data.items():
            if key.endswith("_EXECUTABLE") and isinstance(value, str) and value:
                files.add(value)
    for tool in ("cmake", "ninja"):
        if shutil.which(tool):
            files.add(shutil.which(tool))
    return files


def alternatives(path):
    """Names dpkg may know the file by: as given, without symbolic links, and across the
    merged /usr (dpkg records /lib/... for files that are reached as /usr/lib/...)."""
    names = [path, os.path.realpath(path)]
    for p in list(names):
        if p.startswith("/usr/"):
            names.append(p[4:])
        elif re.match(r"^/(lib|lib64|bin|sbin)/", p):
            names.append("/usr" + p)
    seen = []
    for n in names:
        if n not in seen:
            seen.append(n)
    return seen


def owners(paths):
    """dpkg -S in one call for all paths: {path: set(packages)}."""
    found = {}
    if not paths:
        return found
    out = run(["dpkg", "-S", "--"] + sorted(paths)).stdout
    for line in out.splitlines():
        m = re.match(r"^(.+?): (/.*)$", line)
        if not m or "diversion" in line:
            continue
        packages = {p.strip().split(":")[0] for p in m.group(1).split(",")}
        found.setdefault(m.group(2), set()).update(packages)
    return found


def packages_of(files):
    result, unowned = {}, []
    tries = {f: alternatives(f) for f in files}
    pending = set(files)
    for round_ in range(max(len(t) for t in tries.values()) if tries else 0):
        asked = {tries[f][round_]: f for f in pending if round_ < len(tries[f])}
        known = owners(set(asked))
        for name, f in asked.items():
            if name in known:
                result[f] = known[name]
                pending.discard(f)
    unowned = sorted(pending)
    return result, unowned


def closure(packages):
    out = run(["apt-cache", "depends", "--recurse", "--important"] + packages).stdout
    names = set()
    for line in out.splitlines():
        if line and not line[0].isspace():
            names.add(line.strip().strip("<>").split(":")[0])
    return names


def required_packages():
    out = run(["dpkg-query", "-W", "-f=${Package} ${Priority} ${Essential}\\n"]).stdout
    return [w[0] for w in (l.split() for l in out.splitlines())
            if len(w) >= 2 and (w[1] == "required" or w[-1] == "yes")]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--without", action="append", default=[])
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    if not os.path.isfile(os.path.join(build, "build.ninja")):
        print(f"deps: {build} is not a Ninja build; nothing checked")
        return 77
    if not (shutil.which("dpkg") and shutil.which("apt-cache") and shutil.which("ninja")):
        print("deps: dpkg, apt-cache or ninja missing (not Debian?); nothing checked")
        return 77

    listed = [p for p in listed_packages() if p not in args.without]
    tools, libs, unresolved = commands_and_links(build)
    read = compiler_headers(build) | configure_inputs(build) | libs | tools | cmake_found(build)
    read = {os.path.normpath(f) for f in read if outside(f, build) and os.path.exists(f)}

    found, unowned = packages_of(read)
    # Every Debian root has the required packages (and what they need, also required).
    # A tool a test uses only where it is installed (found by CMake when present) is no
    # dependency: its optional package and what that brings are accepted too.
    optional = [p for p in listed_packages("QDL_OPTIONAL_PACKAGES") if p not in args.without]
    allowed = closure(sorted(listed + optional)) | set(required_packages())
    missing = {}
    for path, packages in sorted(found.items()):
        # A file two packages share (a folder's diversion, a multi-arch copy) needs one.
        if not packages & allowed:
            for p in packages:
                missing.setdefault(p, []).append(path)

    fail = 0
    for flag in sorted(unresolved):
        print(f"deps: the link line asks for {flag}, which no library folder holds")
        fail = 1
    for package, paths in sorted(missing.items()):
        more = f" and {len(paths) - 1} more" if len(paths) > 1 else ""
        print(f"deps: package {package} is not in scripts/deps.sh nor pulled in by it; "
              f"the build used {paths[0]}{more}")
        fail = 1
    for path in unowned:
        print(f"deps: note: {path} belongs to no Debian package")
    if not fail:
        print(f"deps: {len(read)} files from {len({p for s in found.values() for p in s})} "
              f"packages, all brought by the {len(listed)} listed")
    return fail


if __name__ == "__main__":
    sys.exit(main())
