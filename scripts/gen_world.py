#!/usr/bin/env python3
"""Writes the world described in scripts/world/world.txt into the dynamic scene.

The generated part is one root object, "World", kept last in the scene's object list; the rest of
the scene is left as it is. With --check nothing is written and the exit status says whether the
committed scene matches what the description makes.
"""
import json
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
DESCRIPTION = ROOT / "scripts" / "world" / "world.txt"
SCENE = ROOT / "assets" / "scenes" / "Dynamic Scene - Origin.json"
BIOMES = ["Forest", "Desert", "Swamp", "Winter"]
MODES = ["Outside", "Dungeons", "Sanctuary"]


class DescriptionError(Exception):
    pass


def colour(text, where):
    if len(text) != 7 or text[0] != "#":
        raise DescriptionError(f"{where}: '{text}' is not a colour #rrggbb")
    try:
        return [round(int(text[i:i + 2], 16) / 255.0, 4) for i in (1, 3, 5)] + [1]
    except ValueError:
        raise DescriptionError(f"{where}: '{text}' is not a colour #rrggbb") from None


def number(text, where, kind=float):
    try:
        return kind(text)
    except ValueError:
        raise DescriptionError(f"{where}: '{text}' is not a {'whole ' if kind is int else ''}number") from None


def read(path):
    world = {"biomes": {}, "sanctuary": None, "ambient": {}, "dungeons": []}
    for n, line in enumerate(path.read_text().splitlines(), 1):
        where = f"{path.name}:{n}"
        words = line.split()
        if not words or words[0].startswith("#"):
            continue
        kind, args = words[0], words[1:]
        if kind == "biome":
            if len(args) != 3 or args[0] not in BIOMES:
                raise DescriptionError(f"{where}: biome wants one of {', '.join(BIOMES)} and two colours")
            world["biomes"][args[0]] = (colour(args[1], where), colour(args[2], where))
        elif kind == "sanctuary":
            if len(args) != 1:
                raise DescriptionError(f"{where}: sanctuary wants one colour")
            world["sanctuary"] = colour(args[0], where)
        elif kind == "ambient":
            if len(args) != 4 or args[0] not in MODES:
                raise DescriptionError(f"{where}: ambient wants one of {', '.join(MODES)} and three colours")
            world["ambient"][args[0]] = [colour(a, where) for a in args[1:]]
        elif kind == "dungeon":
            # The name may have several words: the record is read from both ends.
            if len(args) < 10:
                raise DescriptionError(f"{where}: dungeon wants id, name, biome, door x z, interior x y z, hours, seconds")
            ident, name, biome = args[0], " ".join(args[1:-8]), args[-8]
            if biome not in BIOMES:
                raise DescriptionError(f"{where}: unknown biome '{biome}'")
            door = [number(a, where) for a in args[-7:-5]]
            interior = [number(a, where) for a in args[-5:-2]]
            world["dungeons"].append({"id": ident, "name": name, "biome": biome, "door": door,
                                      "interior": interior, "hours": number(args[-2], where),
                                      "seconds": number(args[-1], where, int)})
        else:
            raise DescriptionError(f"{where}: unknown record '{kind}'")
    missing = [b for b in BIOMES if b not in world["biomes"]] + [m for m in MODES if m not in world["ambient"]]
    if missing or world["sanctuary"] is None:
        raise DescriptionError(f"{path.name}: missing {', '.join(missing) or 'sanctuary'}")
    return world


def obj(ident, name, position=None, components=None, children=None, **extra):
    o = {"id": ident, "name": name}
    if position is not None:
        o["position"] = position
    o.update(extra)
    o["components"] = components or []
    o["children"] = children or []
    return o


def rendering(world):
    gradients = [{"name": m, "skyColor": world["ambient"][m][0], "equatorColor": world["ambient"][m][1],
                  "groundColor": world["ambient"][m][2]} for m in MODES]
    return obj("world-rendering", "Rendering", components=[
        {"type": "RenderingManager", "gradients": gradients,
         "dungeonLights": {"ref": "world-dungeon-lights"}},
        {"type": "FogManager",
         "outsideColors": [world["biomes"][b][0] for b in BIOMES],
         "dungeonColors": [world["biomes"][b][1] for b in BIOMES],
         "sanctuaryColors": [world["sanctuary"]]}])


def dungeon(d):
    i = "world-" + d["id"]
    x, z = d["door"]
    ix, iy, iz = d["interior"]
    doorstep = [x, 0, z - 3]
    gate = obj(i, d["name"], [x, 0, z], components=[
        {"type": "BoxCollider", "isTrigger": True, "size": [2, 2, 1.2], "center": [0, 1, 0]},
        {"type": "DungeonEntrance", "id": d["id"], "unlocked": True, "unlockedEntrance": True,
         "entranceName": d["name"], "interiorRenderingMode": "Dungeons", "destination": {"ref": i + "-arrival"},
         "entrancePointAnimation": {"ref": i + "-doorway"}, "buildingMesh": {"ref": i + "-model"},
         "onEnter": [{"target": {"ref": i}, "component": "TimedEntrance", "method": "SetTimeOfLastEntrance"}]},
        {"type": "TimedEntrance", "timerHours": d["hours"], "bonusTimerSeconds": d["seconds"],
         "stoneDoor": {"ref": i + "-slab"}, "tmp": {"ref": i + "-countdown"}, "bonusSign": {"ref": i + "-sign"},
         "damageBox": {"ref": i + "-strike"}}], children=[
        obj(i + "-model", d["name"] + " Model", [0, 0, 0.8], scale=[2.4, 2.2, 1.2],
            components=[{"type": "MeshRenderer", "mesh": "meshes/Rock"}]),
        obj(i + "-slab", d["name"] + " Slab", [0, -2.7, -0.2], scale=[1.6, 2.4, 0.3],
            components=[{"type": "MeshRenderer", "mesh": "meshes/Cube"}]),
        obj(i + "-sign", d["name"] + " Bonus Sign", [0, 3.2, 0], scale=[0.5, 0.5, 0.5],
            components=[{"type": "MeshRenderer", "mesh": "meshes/Exclamation"}]),
        obj(i + "-countdown", d["name"] + " Countdown", [0, 2.6, -0.4], rect={"sizeDelta": [4, 1]}, components=[
            {"type": "Canvas", "renderMode": "WorldSpace"},
            {"type": "Text", "text": "00:00:00", "fontSize": 1, "fontStyle": "Bold", "alignment": "MiddleCenter",
             "raycastTarget": False, "horizontalOverflow": "Overflow", "verticalOverflow": "Overflow"}]),
        obj(i + "-doorway", d["name"] + " Doorway", [0, 0, -0.3]),
        obj(i + "-strike", d["name"] + " Strike", components=[{"type": "EnemyDamageBox", "damage": 10}])])
    interior = obj(i + "-interior", d["name"] + " Interior", [ix, iy, iz], children=[
        obj(i + "-floor", d["name"] + " Floor", [0, -0.5, 0], components=[
            {"type": "BoxCollider", "size": [16, 1, 16]},
            {"type": "MeshRenderer", "mesh": "meshes/Cube"}], scale=[16, 1, 16]),
        obj(i + "-arrival", d["name"] + " Arrival", [0, 0, -5]),
        obj("world-dungeon-lights", "Dungeon Lights", [0, 4, 0], active=False, components=[
            {"type": "Light", "lightType": "Point", "color": [1.0, 0.7, 0.4, 1], "intensity": 1.5, "range": 14}]),
        obj(i + "-exit", d["name"] + " Exit", [0, 0, -7.5], components=[
            {"type": "BoxCollider", "isTrigger": True, "size": [2, 2, 1], "center": [0, 1, 0]},
            {"type": "Entrance", "id": d["id"] + "-exit", "unlocked": True, "unlockedEntrance": True,
             "entranceName": d["name"] + " Exit", "interiorRenderingMode": "Outside", "showInterstitial": False,
             "destination": {"ref": i + "-doorstep"}, "entrancePointAnimation": {"ref": i + "-exit"}}])])
    return [gate, obj(i + "-doorstep", d["name"] + " Doorstep", doorstep), interior]


def generate(world):
    children = [rendering(world)]
    for d in world["dungeons"]:
        children += dungeon(d)
    return obj("world", "World", children=children)


def main(argv):
    check = "--check" in argv
    try:
        world = read(DESCRIPTION)
    except DescriptionError as e:
        print(f"gen_world: {e}", file=sys.stderr)
        return 2
    text = SCENE.read_text()
    scene = json.loads(text)
    scene["objects"] = [o for o in scene["objects"] if o.get("id") != "world"] + [generate(world)]
    out = json.dumps(scene, indent=1) + "\n"
    if check:
        if out != text:
            print(f"gen_world: {SCENE.name} differs from {DESCRIPTION.name}: run scripts/gen_world.py", file=sys.stderr)
            return 1
        return 0
    SCENE.write_text(out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
