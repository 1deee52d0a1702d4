#!/usr/bin/python3
"""The README's examples stay what the repository holds: every scene script the README shows
as a file of tests/scenes/ (the README names it just before its block) is that file's text to
the letter, and every program or script its command examples start with is there.

    test_readme_examples.py REPOSITORY BUILD_TOOLS_DIR
"""
import os
import re
import sys


def blocks(text):
    """(the prose before each fenced block, the block's lines)."""
    found, prose, inside, lines = [], [], False, []
    for line in text.splitlines():
        if line.startswith("```"):
            if inside:
                found.append(("\n".join(prose[-6:]), lines))
                prose, lines = [], []
            inside = not inside
        elif inside:
            lines.append(line)
        else:
            prose.append(line)
    return found


def main():
    root, tools = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    with open(os.path.join(root, "README.md"), encoding="utf-8") as f:
        readme = f.read()
    failures, scenes, commands = [], 0, 0
    for prose, lines in blocks(readme):
        named = re.findall(r"`(tests/scenes/[\w.]+\.scene)`", prose)
        if named and lines and lines[0].startswith("#") and not lines[0].startswith("$"):
            scenes += 1
            with open(os.path.join(root, named[-1]), encoding="ascii") as f:
                if f.read().splitlines() != lines:
                    failures.append("README block after %s: expected the file's text, found it differs" % named[-1])
        for line in lines:
            command = line[2:] if line.startswith("$ ") else line
            program = command.split()[0] if command.split() else ""
            if program.startswith("scripts/") or program.startswith("build/native/tools/"):
                commands += 1
                path = (os.path.join(tools, program[len("build/native/tools/"):])
                        if program.startswith("build/native/tools/") else os.path.join(root, program))
                if not os.access(path, os.X_OK):
                    failures.append("README command %r: expected the program %s, found none" % (line, program))
    if scenes == 0:
        failures.append("README: expected at least one scene script shown as a file of tests/scenes/, found none")
    for f in failures:
        print("FAILED " + f)
    print("%d scene scripts and %d commands of the README checked" % (scenes, commands))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
