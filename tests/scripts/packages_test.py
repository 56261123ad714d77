"""Every program the tests and the project's scripts start comes from a
package that scripts/packages.sh installs, or from what a minimal Debian
already holds (its Essential and required packages, and git, which the clone
needs), directly or as something those depend on. A tool dropped from the
lists would pass on a machine that happens to have it, and fail on a fresh
one.

The commands are read from the shell files: each word in a command's place
(a line's start, after | ; && || ( $( { ! then do else, behind env, timeout,
nice, exec, xargs and the like, the first word of a quoted command line or of
an array), and each word a for loop goes over, that names a program on PATH.
Which package holds a program, and what each installed package depends on,
dpkg's database says (scripts/test installs the lists before any test).
bench/ is held to what its scripts ask for themselves. A program no package holds, or
none of this machine's, is not looked for (the test that runs it says so).
Usage: packages_test.py SOURCE-TREE
"""
import os
import re
import shutil
import subprocess
import sys

root = sys.argv[1]

# The lists, as the scripts read them: what scripts/test installs for the
# tests (and scripts/coverage for its own), and what bench/run asks for.
def listed(*lists):
    printed = subprocess.run(["bash", "-c", 'source scripts/packages.sh && for list; do eval "printf \'%s\\n\' \"\\${$list[@]}\""; done',
                              "bash", *lists], cwd=root, check=True, capture_output=True, text=True).stdout
    return {name.split(":")[0] for name in printed.split()}


for_tests = listed("BUILD_PACKAGES", "TEST_PACKAGES", "WINDOWS_PACKAGES", "CROSS_PACKAGES", "COVERAGE_PACKAGES",
                   "KERNEL_PACKAGES")
# Its row for the Windows build comes only where the cross compiler is
# installed, which the Windows list brings; each script of bench/ asks for
# the rest itself.
for_bench = listed("BUILD_PACKAGES", "WINDOWS_PACKAGES")
for script in sorted(os.listdir(os.path.join(root, "bench"))):
    with open(os.path.join(root, "bench", script), encoding="utf-8", errors="replace") as file:
        for asked in re.findall(r"^\s*need_packages ([^>&|;]*)", file.read(), re.M):
            for_bench |= {word for word in asked.split() if not word.startswith('"$')}

# Every installed package: its state, what it provides and depends on.
fields = "${Package}\\t${db:Status-Status}\\t${Essential}\\t${Priority}\\t${Provides}\\t${Pre-Depends}, ${Depends}\\n"
installed, provided_by, depends, base = set(), {}, {}, {"git"}
dump = subprocess.run(["dpkg-query", "-W", "-f", fields], check=True, capture_output=True, text=True).stdout
for line in dump.splitlines():
    package, status, essential, priority, provides, relations = line.split("\t")
    if status != "installed":
        continue
    installed.add(package)
    for virtual in filter(None, (p.strip().split(" ")[0] for p in provides.split(","))):
        provided_by.setdefault(virtual, set()).add(package)
    depends.setdefault(package, []).extend(r.strip() for r in relations.split(",") if r.strip())
    if essential == "yes" or priority == "required":
        base.add(package)


def satisfying(relation):
    """The installed packages that meet one relation, alternatives included."""
    found = set()
    for alternative in relation.split("|"):
        name = alternative.strip().split(" ")[0].split(":")[0]
        if name in installed:
            found.add(name)
        found |= provided_by.get(name, set())
    return found


def closure(packages):
    """What installing these brings on a minimal system: them and their
    depends, down to the last."""
    found, todo = set(), list(packages | base)
    while todo:
        package = todo.pop()
        if package in found:
            continue
        found.add(package)
        for relation in depends.get(package, []):
            todo.extend(satisfying(relation))
    return found


brought = {"tests": closure(for_tests), "bench": closure(for_bench)}

# The shell files the tests and scripts are made of.
files = []
for folder in ("tests", "scripts", "bench", ".ci"):
    for directory, _, entries in os.walk(os.path.join(root, folder)):
        for entry in sorted(entries):
            path = os.path.join(directory, entry)
            with open(path, "rb") as file:
                first = file.readline()
            if entry.endswith(".sh") or re.match(rb"#!.*\b(ba)?sh\b", first):
                files.append(path)

PREFIXES = {"env", "timeout", "nice", "exec", "command", "xargs", "setsid", "sudo", "as_root", "then", "do",
            "else", "elif", "if", "while", "until", "!", "time", "nohup", "unshare", "setpriv", "prlimit"}
SEPARATORS = re.compile(r"\|\||&&|[|;({`!]|\$\(|=\(")
WORD = re.compile(r"[A-Za-z][A-Za-z0-9_.+-]*$")


def shell_text(text):
    """The file with what is no command taken out: here-documents' bodies,
    comments, arithmetic, and quoted text, but for the commands substituted
    in it, a script passed to -c, and a quoted command line that starts a
    line or an array."""
    lines, ending = [], None
    for line in text.splitlines():
        if ending is not None:
            ending = None if line.strip() == ending else ending
            continue
        heredoc = re.search(r"<<-?\s*'?([A-Za-z_]+)'?", line)
        if heredoc:
            ending = heredoc.group(1)
        lines.append(line)
    text = re.sub(r"\$?\(\(.*?\)\)", " ", "\n".join(lines))
    out, i = [], 0
    # Each frame: "n" (commands, with its depth of parentheses) or "d" (in
    # double quotes, and whether its text is kept).
    stack = [["n", 0]]
    while i < len(text):
        c, frame = text[i], stack[-1]
        tail = "".join(out[-8:])
        if frame[0] == "d":
            if c == "\\":
                out.append(text[i:i + 2] if frame[1] else "")
                i += 2
                continue
            if text.startswith("$(", i):
                stack.append(["n", 0])
                out.append(" ; ")
                i += 2
                continue
            if c == '"':
                stack.pop()
                out.append(" ; " if frame[1] else "Q")
            elif frame[1]:
                out.append(c)
            i += 1
            continue
        if c == "\\":
            out.append(text[i:i + 2])
            i += 2
        elif c == "#" and (i == 0 or text[i - 1] in " \t\n"):
            while i < len(text) and text[i] != "\n":
                i += 1
        elif c == "'":
            close = text.find("'", i + 1)
            close = len(text) if close < 0 else close
            out.append(f" ; {text[i + 1:close]} ; " if re.search(r"-c\s*$", tail) else "Q")
            i = close + 1
        elif c == '"':
            stack.append(["d", re.search(r"(^|\n|\()[ \t]*$", tail) is not None or not out])
            out.append(" ; " if stack[-1][1] else "")
            i += 1
        else:
            if c == "(":
                frame[1] += 1
            elif c == ")" and len(stack) > 1 and frame[1] == 0:
                stack.pop()
                out.append(" ; ")
                i += 1
                continue
            elif c == ")":
                frame[1] -= 1
            out.append(c)
            i += 1
    return "".join(out)


def command_words(text):
    """The words in a command's place in one line of shell, the commands that
    start another (env, timeout) among them."""
    for segment in SEPARATORS.split(text):
        words = segment.split()
        # A quoted expansion in a command's place ("${prefix[@]}") is a
        # prefix the words after it follow.
        while words and (words[0] in PREFIXES or words[0].startswith("-") or "=" in words[0]
                         or re.fullmatch(r"[0-9.]+[smhd]?|Q", words[0])):
            yield words.pop(0)
        if words:
            yield words[0]


used, used_by_tests, used_by_bench = {}, set(), set()
functions = set()
for path in files:
    with open(path, encoding="utf-8") as file:
        text = file.read()
    functions |= set(re.findall(r"^\s*([A-Za-z_][A-Za-z0-9_]*)\(\)\s*\{", text, re.M))
    for line in shell_text(text).splitlines():
        candidates = list(command_words(line))
        loop = re.match(r"\s*for \w+ in ([^;]*)", line)
        if loop:
            candidates += loop.group(1).split()
        for word in candidates:
            if WORD.match(word):
                used.setdefault(word, set()).add(os.path.relpath(path, root))
                (used_by_bench if path.startswith(os.path.join(root, "bench")) else used_by_tests).add(word)

# Programs where packages put them (never /usr/local, which is the
# machine's own): no builtin, keyword or function of the scripts.
system_path = "/usr/sbin:/usr/bin:/sbin:/bin"
kinds = subprocess.run(["bash", "-c", 'for word; do printf "%s %s\\n" "$word" "$(type -t "$word")"; done', "bash",
                        *sorted(used)], capture_output=True, text=True).stdout
commands = {}
for line in kinds.splitlines():
    word, _, kind = line.partition(" ")
    program = shutil.which(word, path=system_path)
    if word not in functions and kind not in ("builtin", "keyword") and program:
        commands[word] = program
# Which package holds each, under either name of a merged /usr.
owners = {word: set() for word in commands}
paths = {}
for word, program in commands.items():
    for path in {program, os.path.realpath(program)}:
        paths.setdefault(path, set()).add(word)
        if path.startswith("/usr/"):
            paths.setdefault(path[4:], set()).add(word)
search = subprocess.run(["dpkg", "-S", *sorted(paths)], capture_output=True, text=True).stdout
for line in search.splitlines():
    packages, _, path = line.partition(": ")
    for word in paths.get(path.strip(), ()):
        owners[word] |= {package.strip().split(":")[0] for package in packages.split(",")}

# sudo is how a normal user installs the lists: the machine's own, asked of
# it where it is missing (can_install), never a tool the tests need.
BROUGHT_BY_THE_USER = {"sudo"}
failures = 0
for word in sorted(commands):
    for group, users in (("tests", used_by_tests), ("bench", used_by_bench)):
        if word not in users or word in BROUGHT_BY_THE_USER or owners[word] & brought[group]:
            continue
        failures += 1
        files_using = ", ".join(sorted(f for f in used[word] if (group == "bench") == f.startswith("bench")))
        print(f"FAIL: {word} ({commands[word]}, from {', '.join(sorted(owners[word])) or 'no package'}) is run by "
              f"{files_using}, and no package that {'bench/' if group == 'bench' else 'the tests'}' lists name brings it",
              file=sys.stderr)

if failures:
    print(f"{failures} check(s) failed", file=sys.stderr)
    sys.exit(1)
print(f"all checks passed: {len(commands)} programs run, each from a package the lists bring")
