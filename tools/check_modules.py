#!/usr/bin/env python3
"""The module graph's check, run by CI before the build (see docs/modules.md).

Reads the CMake targets (orv_library, orv_test, orv_bench, orv_fuzzer, add_library, add_executable
and their target_link_libraries / target_sources) and every `#include "..."` of their files, then
fails when:
  - a target includes a module it does not link (the link works today only by luck: through
    another module, or not at all in some build configuration);
  - a target links a module it never includes (a target links exactly the modules it includes);
  - the modules include each other in a cycle (by target, and by folder of src/);
  - anything includes src/main, or the engine includes a game module;
  - a file of src/ that others include belongs to no target;
  - a game module casts a pointer to anything but bytes (only the engine and the readers of outside
    bytes keep the sanitizers' alignment check, cmake/OrvBuild.cmake);
  - docs/modules.md's map drifts from the graph: a module of src/ in no row (or in two), a row naming
    no module, a module using one of a higher layer, a feature using one of its own sub-layer or a
    later one (unless the use is a row of "Uses inside a sub-layer"), an exception no longer used.
Headers of the test and benchmark trees count for the target that includes them. Includes that
resolve to no file (generated shaders, system headers) are not modules.
usage: tools/check_modules.py [--table] [ROOT]
  --table: print layer 4's sub-layer rows as the graph places them (each feature in the lowest
           sub-layer above every feature it uses) to paste into docs/modules.md."""
import pathlib
import re
import subprocess
import sys

ARGS = [a for a in sys.argv[1:] if a != "--table"]
PRINT_TABLE = "--table" in sys.argv[1:]
ROOT = pathlib.Path(ARGS[0] if ARGS else pathlib.Path(__file__).resolve().parent.parent).resolve()
TREES = ("src", "tests", "bench", "tools")
SOURCE_SUFFIXES = (".cpp", ".hpp", ".h", ".inc")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
CALL = re.compile(r"\b(orv_library|orv_test|orv_bench|orv_fuzzer|add_library|add_executable|target_link_libraries|"
                  r"target_sources|target_include_directories)\s*\(", re.I)
KEYWORDS = {"DEPS", "PKG", "SOURCES", "TIMEOUT", "PUBLIC", "PRIVATE", "INTERFACE", "STATIC", "SHARED", "OBJECT"}


class Target:
    def __init__(self, name, kind, folder):
        self.name, self.kind, self.folder = name, kind, folder
        self.sources, self.deps, self.include_dirs, self.line = [], [], [], 0

    def is_library(self):
        return self.kind in ("orv_library", "add_library")


def words_of_call(text, start):
    """The words between the parenthesis at `start` and its match (comments already removed)."""
    depth, i = 0, start
    while i < len(text):
        if text[i] == "(":
            depth += 1
        elif text[i] == ")":
            depth -= 1
            if depth == 0:
                break
        i += 1
    return text[start + 1:i].split()


def read_targets():
    targets = {}
    for tree in TREES:
        for cm in sorted((ROOT / tree).rglob("CMakeLists.txt")):
            if "build" in cm.relative_to(ROOT).parts[:1]:
                continue
            folder = cm.parent
            text = "\n".join(line.split("#", 1)[0] for line in cm.read_text().splitlines())
            for m in CALL.finditer(text):
                fn = m.group(1).lower()
                words = words_of_call(text, m.end() - 1)
                if not words or words[0].startswith("$"):
                    continue
                name, args = words[0], words[1:]
                line = text.count("\n", 0, m.start()) + 1
                if fn in ("target_link_libraries", "target_sources", "target_include_directories"):
                    t = targets.get(name)
                    if t is None:
                        continue
                    items = [w for w in args if w not in KEYWORDS]
                    if fn == "target_link_libraries":
                        t.deps += items
                    elif fn == "target_include_directories":
                        t.include_dirs += [resolve_listed(folder, w) for w in items]
                    else:
                        t.sources += [resolve_listed(folder, w) for w in items]
                    continue
                t = Target(name, fn, folder)
                t.line = line
                section = "SOURCES"
                for w in args:
                    if w in ("STATIC", "SHARED", "OBJECT"):
                        continue
                    if w in KEYWORDS:
                        section = w
                    elif section == "DEPS":
                        t.deps.append(w)
                    elif section == "SOURCES" and fn != "orv_library" and fn != "orv_test":
                        t.sources.append(resolve_listed(folder, w))
                if fn == "orv_library":
                    t.sources = sorted(p for p in folder.rglob("*") if p.suffix in SOURCE_SUFFIXES and p.is_file())
                elif fn == "orv_test":
                    files = folder.rglob("*") if "SUBFOLDERS" in args else folder.glob("*")
                    t.sources = sorted(p for p in files if p.suffix in SOURCE_SUFFIXES and p.is_file())
                targets[name] = t
    return targets


def resolve_listed(folder, word):
    word = word.replace("${CMAKE_CURRENT_SOURCE_DIR}", str(folder)).replace("${CMAKE_SOURCE_DIR}", str(ROOT))
    p = pathlib.Path(word)
    return (p if p.is_absolute() else folder / p).resolve()


def owners(targets):
    """File -> library target: listed sources first, then the nearest folder holding a library
    (a header goes with the source of the same name when its folder holds more than one)."""
    by_file, by_folder = {}, {}
    for t in targets.values():
        if t.is_library():
            by_folder.setdefault(t.folder, []).append(t)
        for s in t.sources:
            if t.is_library() or t.folder.is_relative_to(ROOT / "src"):
                by_file.setdefault(s, t)

    def owner(path):
        if path in by_file:
            return by_file[path]
        twin = by_file.get(path.with_suffix(".cpp"))
        if twin is not None:
            return twin
        for folder in [path.parent, *path.parent.parents]:
            if folder in by_folder:
                return by_folder[folder][0]
            if folder == ROOT:
                break
        return None
    return owner


def include_dirs(t):
    if t.kind in ("orv_test",):
        return [ROOT / "tests", ROOT / "src", ROOT / "tools", *t.include_dirs]
    if t.kind == "orv_bench":
        return [ROOT / "src", ROOT / "bench", ROOT / "tools", ROOT / "tests", *t.include_dirs]
    return [ROOT / "src", ROOT / "tools", *t.include_dirs]


def resolve_include(name, including, dirs):
    for d in [including.parent, *dirs]:
        p = (d / name).resolve()
        if p.is_file():
            return p
    return None


def main():
    targets = read_targets()
    owner = owners(targets)
    known = set(targets)
    errors = []
    uses = {}  # target -> {module target: first (file, line)}
    for t in targets.values():
        seen, todo, found = set(), list(t.sources), {}
        while todo:
            f = todo.pop()
            if f in seen or not f.is_file():
                continue
            seen.add(f)
            text = f.read_text(errors="ignore")
            for m in INCLUDE.finditer(text):
                p = resolve_include(m.group(1), f, include_dirs(t))
                if p is None:
                    first = m.group(1).split("/")[0]
                    if "/" in m.group(1) and (ROOT / "src" / first).is_dir():
                        line = text.count(chr(10), 0, m.start()) + 1
                        errors.append(f"{f.relative_to(ROOT)}:{line}: includes {m.group(1)}, which does not exist")
                    continue
                o = owner(p)
                if o is None and p.is_relative_to(ROOT / "src"):
                    errors.append(f"{p.relative_to(ROOT)} belongs to no target (give its folder a CMakeLists.txt)")
                    continue
                if o is None or o is t:
                    # A header of the target itself or of the test and benchmark trees: its
                    # includes count for this target.
                    if o is None and not p.is_relative_to(ROOT / "src"):
                        todo.append(p)
                    continue
                where = f"{f.relative_to(ROOT)}:{text.count(chr(10), 0, m.start()) + 1}"
                found.setdefault(o.name, where)
        uses[t.name] = found

    for t in sorted(targets.values(), key=lambda t: t.name):
        declared = [d for d in t.deps if d in known]
        for m, where in sorted(uses[t.name].items()):
            if m not in declared:
                errors.append(f"{t.name}: includes {m} ({where}) but does not link it "
                              f"({t.folder.relative_to(ROOT)}/CMakeLists.txt)")
        for d in declared:
            if d not in uses[t.name]:
                errors.append(f"{t.name}: links {d} but includes nothing of it "
                              f"({t.folder.relative_to(ROOT)}/CMakeLists.txt)")

    # Cycles among the targets, by their includes.
    graph = {n: set(u) for n, u in uses.items()}
    for cycle in strongly_connected(graph):
        errors.append("cycle between targets: " + " ".join(sorted(cycle)))

    # The same by folder of src/ (the engine counts as one module), as a reader sees the tree.
    src = ROOT / "src"
    folders = {}
    for f in src.rglob("*"):
        if f.suffix not in SOURCE_SUFFIXES or not f.is_file():
            continue
        mod = f.relative_to(src).parts[0]
        for inc in INCLUDE.findall(f.read_text(errors="ignore")):
            first = inc.split("/")[0]
            if "/" in inc and (src / first).is_dir() and first != mod:
                folders.setdefault(mod, set()).add(first)
                if first == "main":
                    errors.append(f"src/{mod} includes src/main ({f.relative_to(ROOT)}): main is used by nobody")
                if mod == "engine":
                    errors.append(f"the engine includes a game module ({f.relative_to(ROOT)}: {inc})")
    for cycle in strongly_connected(folders):
        errors.append("cycle between modules of src/: " + " ".join(sorted(cycle)))
    modules = sorted(p.name for p in src.iterdir() if (p / "CMakeLists.txt").is_file())
    if PRINT_TABLE:
        print_sub_layers(modules, folders)
        return 0
    errors.extend(check_module_map(modules, folders))
    errors.extend(merge_marks())
    errors.extend(pointer_casts())

    for e in errors:
        print(e)
    print(f"check_modules: {len(targets)} targets, {sum(len(u) for u in uses.values())} module uses, "
          f"{len(errors)} problems")
    return 1 if errors else 0


FEATURES = 4  # the layer split into sub-layers
MAP = "docs/modules.md"
EXCEPTIONS_HEADING = "### Uses inside a sub-layer"


def may_use_text(k):
    """The "may use" cell of sub-layer 4.k."""
    if k == 1:
        return "layers 0-3"
    return "layers 0-3, 4.1" if k == 2 else f"layers 0-3, 4.1-4.{k - 1}"


def read_module_map():
    """docs/modules.md's tables: {module: (layer, sub-layer or 0, line)}, the exceptions
    {(module, used): line}, the sub-layers' may-use cells {k: (text, line)} and the problems."""
    text = (ROOT / MAP).read_text()
    placed, exceptions, may_use, errors = {}, {}, {}, []
    in_exceptions = False
    for n, line in enumerate(text.splitlines(), 1):
        if line.startswith("#"):
            in_exceptions = line.strip() == EXCEPTIONS_HEADING
            continue
        cells = [c.strip() for c in line.strip().strip("|").split("|")] if line.startswith("|") else []
        if not cells:
            continue
        if in_exceptions:
            names = re.findall(r"`([a-z0-9_]+)`", " ".join(cells[:2]))
            if len(cells) >= 3 and len(names) == 2:
                if not cells[2]:
                    errors.append(f"{MAP}:{n}: the use of `{names[1]}` by `{names[0]}` needs its reason")
                exceptions[(names[0], names[1])] = n
            continue
        m = re.fullmatch(r"(\d)(?:\.(\d+))?(?: .*)?", cells[0])
        if not m or len(cells) < 3:
            continue
        layer, sub = int(m.group(1)), int(m.group(2) or 0)
        if sub:
            may_use[sub] = (cells[2], n)
        for name in re.findall(r"`([a-z0-9_]+)`", cells[1]):
            if name in placed:
                errors.append(f"{MAP}:{n}: `{name}` is in two rows (also line {placed[name][2]})")
            placed[name] = (layer, sub, n)
    return placed, exceptions, may_use, errors


def check_module_map(modules, folders):
    placed, exceptions, may_use, errors = read_module_map()
    for mod in modules:
        if mod not in placed:
            errors.append(f"src/{mod} is in no row of {MAP}'s layers")
        elif placed[mod][0] == FEATURES and not placed[mod][1]:
            errors.append(f"{MAP}:{placed[mod][2]}: `{mod}` is a feature: put it in a row of the sub-layers (4.1, 4.2, ...)")
    for name, (_, _, n) in placed.items():
        if name not in modules:
            errors.append(f"{MAP}:{n}: `{name}` names no module of src/")
    for k in sorted(may_use):
        if may_use[k][0] != may_use_text(k):
            errors.append(f"{MAP}:{may_use[k][1]}: sub-layer 4.{k} may use \"{may_use_text(k)}\", not \"{may_use[k][0]}\"")
    if sorted(may_use) != list(range(1, len(may_use) + 1)):
        errors.append(f"{MAP}: the sub-layers are not numbered 4.1, 4.2, ... in order")
    used = set()
    for mod in sorted(folders):
        if mod not in placed:
            continue
        layer, sub, _ = placed[mod]
        for dep in sorted(folders[mod]):
            if dep not in placed:
                continue
            dep_layer, dep_sub, _ = placed[dep]
            if dep_layer > layer:
                errors.append(f"`{mod}` (layer {layer}) uses `{dep}` of layer {dep_layer} above it")
            elif dep_layer == layer == FEATURES and dep_sub >= sub:
                if dep_sub == sub and (mod, dep) in exceptions:
                    used.add((mod, dep))
                    continue
                where = "its own sub-layer" if dep_sub == sub else f"sub-layer 4.{dep_sub} above it"
                errors.append(f"`{mod}` (4.{sub}) uses `{dep}` of {where}: move `{mod}` to a later sub-layer "
                              f"(tools/check_modules.py --table prints the rows) or list the use under "
                              f"\"{EXCEPTIONS_HEADING[4:]}\" with its reason")
    for (mod, dep), n in sorted(exceptions.items()):
        if (mod, dep) not in used:
            errors.append(f"{MAP}:{n}: `{mod}` no longer uses `{dep}` inside its sub-layer: remove the row")
    return errors


def print_sub_layers(modules, folders):
    """Layer 4's rows with each feature in the lowest sub-layer above every feature it uses (the
    listed uses inside a sub-layer do not lift it)."""
    placed, exceptions, _, _ = read_module_map()
    features = [m for m in modules if placed.get(m, (FEATURES,))[0] == FEATURES]
    depth = {}

    def level(m):
        if m not in depth:
            depth[m] = 0
            depth[m] = 1 + max([level(d) for d in folders.get(m, ()) if d in features and (m, d) not in exceptions]
                               or [0])
        return depth[m]
    rows = {}
    for m in features:
        rows.setdefault(level(m), []).append(m)
    for k in sorted(rows):
        print(f"| 4.{k} | " + ", ".join(f"`{m}`" for m in sorted(rows[k])) + f" | {may_use_text(k)} | |")


# The modules that keep the alignment check, as cmake/OrvBuild.cmake lists them (ORV_ALIGNMENT_CHECKED).
def alignment_checked():
    listed = re.search(r"set\(ORV_ALIGNMENT_CHECKED\s+([^)]*)\)", (ROOT / "cmake" / "OrvBuild.cmake").read_text())
    return tuple(listed.group(1).split()) if listed else ()


POINTER_CAST = re.compile(r"\b(reinterpret_cast|static_cast)\s*<([^<>;]*(?:<[^<>;]*>)?[^<>;]*)\*\s*>")
# Bytes, and the SIMD types whose loads and stores take any address.
BYTE_POINTEE = re.compile(r"^(const\s+|volatile\s+)*(char|unsigned char|signed char|(std::)?u?int8_t|std::byte|void|__m\w+)"
                          r"(\s+const|\s+volatile)*\s*$")


def pointer_casts():
    """A game module that casts a pointer to a wider type than bytes: it compiles without the
    alignment check, so the rule that lets it go without must hold."""
    checked = alignment_checked()
    if not checked:
        return ["cmake/OrvBuild.cmake: no ORV_ALIGNMENT_CHECKED list to read"]
    errors = []
    src = ROOT / "src"
    for f in sorted(src.rglob("*")):
        if f.suffix not in SOURCE_SUFFIXES or not f.is_file():
            continue
        if f.relative_to(src).parts[0] in checked:
            continue
        text = f.read_text(errors="ignore")
        for m in POINTER_CAST.finditer(text):
            if not BYTE_POINTEE.match(m.group(2).strip()):
                line = text.count(chr(10), 0, m.start()) + 1
                errors.append(f"{f.relative_to(ROOT)}:{line}: casts a pointer to {m.group(2).strip()}*; outside the "
                              f"engine and the readers ({', '.join(checked)}) only byte pointers are cast, "
                              f"since the game modules build without the alignment check (read wider values "
                              f"with memcpy or net's readers)")
    return errors


def merge_marks():
    """Lines a merge left behind in tracked text files (a conflict committed unresolved)."""
    listed = subprocess.run(["git", "-C", str(ROOT), "ls-files", "-z"], capture_output=True, text=True)
    if listed.returncode != 0:
        return []
    found = []
    for name in listed.stdout.split("\0"):
        if not name.endswith((".md", ".cpp", ".hpp", ".py", ".txt", ".cmake", ".sh", ".script")) and "/" in name:
            continue
        path = ROOT / name
        if not path.is_file():
            continue
        try:
            lines = path.read_text(encoding="utf-8").splitlines()
        except (UnicodeDecodeError, OSError):
            continue
        for n, line in enumerate(lines, 1):
            if line.startswith(("<<<<<<< ", ">>>>>>> ")):
                found.append(f"{name}:{n}: a merge conflict's mark")
    return found


def strongly_connected(graph):
    nodes = set(graph) | {w for ws in graph.values() for w in ws}
    index, low, stack, on, out, counter = {}, {}, [], set(), [], [0]
    sys.setrecursionlimit(10000)

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in graph.get(v, ()):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            comp = []
            while True:
                w = stack.pop()
                on.discard(w)
                comp.append(w)
                if w == v:
                    break
            if len(comp) > 1:
                out.append(comp)

    for v in sorted(nodes):
        if v not in index:
            visit(v)
    return out


if __name__ == "__main__":
    sys.exit(main())
