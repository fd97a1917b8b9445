#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks that every folder under src/ includes only the folders its README
allows, on its line "May include: a/, b/." (or "May include: nothing of ours.").
An include without a folder is the folder's own header. Prints every include
that breaks the rule and exits 1, or exits 0 when there is none."""
import pathlib
import re
import sys

ALLOWED_LINE = re.compile(r"^May include: (.*)\.$", re.MULTILINE)
FOLDER_INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"([a-z_]+)/[^"]+"', re.MULTILINE)


def allowed_folders(readme):
    found = ALLOWED_LINE.search(readme.read_text(encoding="utf-8"))
    if not found:
        return None
    return set(re.findall(r"([a-z_]+)/", found.group(1)))


def main(src):
    faults = []
    for folder in sorted(p for p in src.iterdir() if p.is_dir()):
        readme = folder / "README.md"
        allowed = allowed_folders(readme) if readme.exists() else None
        if allowed is None:
            faults.append(f'{folder.name}/README.md has no line "May include: ...".')
            continue
        for source in sorted(folder.rglob("*")):
            if source.suffix not in (".h", ".cpp", ".in"):
                continue
            text = source.read_text(encoding="utf-8")
            for included in FOLDER_INCLUDE.finditer(text):
                target = included.group(1)
                if target != folder.name and target not in allowed:
                    line = text.count("\n", 0, included.start()) + 1
                    faults.append(
                        f"{source.relative_to(src)}:{line}: includes {target}/, "
                        f"which {folder.name}/README.md does not allow"
                    )
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(pathlib.Path(sys.argv[1])))
