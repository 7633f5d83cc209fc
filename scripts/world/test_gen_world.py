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
    ("land 19 Lava 0 300 20 static hidden Ash Isle", "biome 'Lava' is not one of"),
    ("land 3 Swamp -76 0 20 static hidden Mire Gate", "land 3 is described twice"),
    ("bridge 0 42 Wood 10", "no land 42"),
    ("bridge 0 1 Wood ten", "'ten' is not a whole number"),
    ("bridge 0 1 Marble 10", "material 'Marble' is not one of"),
    ("bridge 1 1 Wood 10", "land 1 already has its bridge"),
    ("land 19 Forest 0 -130 20 static hidden Far Isle", "land 19 is hidden and no bridge leads to it"),
    ("enemy 2 slime1", "land 2 is static and holds no enemies"),
    ("spawn 7 0 1 1", "spawn points must be numbered 0 to"),
    ("door hut Cave 1 0 -86 1000 -40 0 Hut", "kind 'Cave' is not one of"),
]
# Records whose fault shows only against the rest of the map: the line named is the record's own.
MAP_CASES = [
    ("land 19 Forest 0 -131 20 static hidden Odd Isle\nbridge 1 19 Wood 10",
     "is 15, not a whole number of 2-unit planks"),
]

failures = 0


def refused(path, lines, bad, expected):
    """The description with `bad` added is refused, naming its last line and the reason."""
    path.write_text("\n".join(lines) + "\n")
    try:
        gen_world.read(path)
        print(f"accepted: {bad}")
        return False
    except gen_world.DescriptionError as e:
        where = f"world.txt:{len(lines)}:"
        if not str(e).startswith(where) or expected not in str(e):
            print(f"'{bad}' gave '{e}', wanted '{where} ... {expected}'")
            return False
    return True


with tempfile.TemporaryDirectory() as tmp:
    path = pathlib.Path(tmp) / "world.txt"
    for bad, expected in CASES + MAP_CASES:
        failures += not refused(path, GOOD + bad.split("\n"), bad, expected)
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
