#!/usr/bin/env python3
"""Broken world descriptions are refused with the file and line named."""
import pathlib
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
import gen_world  # noqa: E402

GOOD = pathlib.Path(gen_world.DESCRIPTION).read_text().splitlines()
CASES = [
    ("biome Forest #12345 #000000", "is not a colour"),
    ("biome Jungle #123456 #000000", "biome wants one of"),
    ("dungeon crypt Old Crypt Lava 16 14 200 -40 0 2 10", "unknown biome 'Lava'"),
    ("dungeon crypt Old Crypt Forest sixteen 14 200 -40 0 2 10", "'sixteen' is not a number"),
    ("dungeon crypt Old Crypt Forest 16 14 200 -40 0 2 ten", "'ten' is not a whole number"),
    ("volcano 1 2 3", "unknown record 'volcano'"),
]

failures = 0
with tempfile.TemporaryDirectory() as tmp:
    path = pathlib.Path(tmp) / "world.txt"
    for bad, expected in CASES:
        lines = GOOD + [bad]
        path.write_text("\n".join(lines) + "\n")
        try:
            gen_world.read(path)
            print(f"accepted: {bad}")
            failures += 1
        except gen_world.DescriptionError as e:
            where = f"world.txt:{len(lines)}:"
            if not str(e).startswith(where) or expected not in str(e):
                print(f"'{bad}' gave '{e}', wanted '{where} ... {expected}'")
                failures += 1
    # A description that leaves a biome out is refused as a whole.
    path.write_text("\n".join(l for l in GOOD if not l.startswith("biome Swamp")) + "\n")
    try:
        gen_world.read(path)
        print("accepted a description without the swamp")
        failures += 1
    except gen_world.DescriptionError as e:
        if "Swamp" not in str(e):
            print(f"missing biome gave '{e}'")
            failures += 1
sys.exit(1 if failures else 0)
