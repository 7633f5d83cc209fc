#!/usr/bin/env python3
"""Writes the world described in scripts/world/world.txt into the two world scenes.

The dynamic scene gets one root object, "World", kept last in its object list, and the hub's
spawn points; the static scene gets the first island's edges and the spawn markers. The rest of
both scenes is left as it is. With --check nothing is written and the exit status says whether
the committed scenes match what the description makes.
"""
import json
import pathlib
import random
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
DESCRIPTION = ROOT / "scripts" / "world" / "world.txt"
SCENE = ROOT / "assets" / "scenes" / "Dynamic Scene - Origin.json"
STATIC_SCENE = ROOT / "assets" / "scenes" / "Static Scene - Origin.json"
SITE_PREFAB = ROOT / "assets" / "prefabs" / "BuildingSite.json"
CONTENT_DOC = ROOT / "docs" / "content.md"
MAP_BEGIN = "<!-- The world map below is written by scripts/gen_world.py: edit world.txt, not this. -->"
MAP_END = "<!-- End of the world map. -->"
BIOMES = ["Forest", "Desert", "Swamp", "Winter"]
MODES = ["Outside", "Dungeons", "Sanctuary"]
MATERIALS = ["Wood", "Stone", "Fibre", "Coal", "Iron", "Gold"]
PLANK = 2.0            # length of one plank along the bridge
BRIDGE_WIDTH = 3.0
EDGE_GAP = 4.0         # opening in a land's edge where a bridge meets it
SITE_INSET = 3.0       # a bridge's building site stands this far in from its land's edge
CHANGER_INSET = 1.5    # a biome border stands this far in from the edge at each end of a bridge
SHORE = 3.0            # sand round every land, beyond its edge
ROOM_HALF = 20.0       # an interior's floor is 40 x 40
# Spots kept free of scenery on every land (from its centre): enemies, NPCs, loot, generators.
KEPT = [(0, 0, 9), (10, 10, 6), (-10, 10, 6), (10, -10, 6)]


# The resource nodes a land can hold: the prefab, and for rocks the meshes and yields by tool level.
NODES = {
    "Wood": ("prefabs/Tree", None, None),
    "Fibre": ("prefabs/Bush", None, None),
    "Stone": ("prefabs/Rock", None, None),
    "Coal": ("prefabs/Rock", "Coal", [[1, 1], [1, 2], [2, 3], [3, 4]]),
    "Iron": ("prefabs/Rock", "Iron", [[0, 0], [1, 2], [2, 3], [3, 4]]),
    "Gold": ("prefabs/Rock", "Gold", [[0, 0], [0, 1], [1, 2], [2, 3]]),
}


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


def choice(text, allowed, what, where):
    if text not in allowed:
        raise DescriptionError(f"{where}: {what} '{text}' is not one of {', '.join(allowed)}")
    return text


def read(path):
    world = {"biomes": {}, "sanctuary": None, "ambient": {}, "dungeons": [], "terrain": {}, "lands": {},
             "bridges": [], "doors": [], "spawns": {}, "places": [], "nodes": [], "enemies": [], "npcs": []}
    lines = {}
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
        elif kind == "terrain":
            if len(args) < 3:
                raise DescriptionError(f"{where}: terrain wants a biome, a ground mesh and scenery meshes")
            world["terrain"][choice(args[0], BIOMES, "biome", where)] = {"ground": args[1], "scenery": args[2:]}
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
        elif kind == "land":
            if len(args) < 8:
                raise DescriptionError(f"{where}: land wants id, biome, centre x z, half, static|dynamic, discovered|hidden, name")
            ident = number(args[0], where, int)
            if ident in world["lands"]:
                raise DescriptionError(f"{where}: land {ident} is described twice")
            world["lands"][ident] = {
                "id": ident, "biome": choice(args[1], BIOMES, "biome", where),
                "centre": [number(args[2], where), number(args[3], where)], "half": number(args[4], where),
                "dynamic": choice(args[5], ["static", "dynamic"], "kind", where) == "dynamic",
                "discovered": choice(args[6], ["discovered", "hidden"], "state", where) == "discovered",
                "name": " ".join(args[7:]), "where": where}
        elif kind == "bridge":
            if len(args) < 4 or len(args) % 2:
                raise DescriptionError(f"{where}: bridge wants from, to and material amount pairs")
            needs = [(choice(args[i], MATERIALS, "material", where), number(args[i + 1], where, int))
                     for i in range(2, len(args), 2)]
            world["bridges"].append({"from": number(args[0], where, int), "to": number(args[1], where, int),
                                     "needs": needs, "where": where})
        elif kind == "door":
            if len(args) < 9:
                raise DescriptionError(f"{where}: door wants id, Dungeon|Sanctuary, land, door x z, interior x y z, name")
            world["doors"].append({
                "id": args[0], "mode": choice(args[1], ["Dungeon", "Sanctuary"], "kind", where),
                "land": number(args[2], where, int), "door": [number(a, where) for a in args[3:5]],
                "interior": [number(a, where) for a in args[5:8]], "name": " ".join(args[8:]), "where": where})
        elif kind == "spawn":
            if len(args) != 4:
                raise DescriptionError(f"{where}: spawn wants index, land, x, z")
            index = number(args[0], where, int)
            if index in world["spawns"]:
                raise DescriptionError(f"{where}: spawn point {index} is described twice")
            world["spawns"][index] = {"land": number(args[1], where, int), "at": [number(a, where) for a in args[2:4]],
                                      "where": where}
        elif kind == "place":
            if len(args) < 5:
                raise DescriptionError(f"{where}: place wants land, object id, prefab, x, z from the land's centre")
            world["places"].append({"land": number(args[0], where, int), "id": args[1], "prefab": args[2],
                                    "at": [number(a, where) for a in args[3:5]], "name": " ".join(args[5:]),
                                    "where": where})
        elif kind == "node":
            if len(args) != 5:
                raise DescriptionError(f"{where}: node wants land, object id, material, x, z from the land's centre")
            world["nodes"].append({"land": number(args[0], where, int), "id": args[1],
                                   "material": choice(args[2], list(NODES), "node material", where),
                                   "at": [number(a, where) for a in args[3:5]], "where": where})
        elif kind in ("enemy", "npc"):
            if len(args) != 2:
                raise DescriptionError(f"{where}: {kind} wants a land id and an object id")
            world["enemies" if kind == "enemy" else "npcs"].append(
                {"land": number(args[0], where, int), "id": args[1], "where": where})
        else:
            raise DescriptionError(f"{where}: unknown record '{kind}'")
        lines[kind] = where
    missing = [b for b in BIOMES if b not in world["biomes"]] + [m for m in MODES if m not in world["ambient"]]
    if missing or world["sanctuary"] is None:
        raise DescriptionError(f"{path.name}: missing {', '.join(missing) or 'sanctuary'}")
    check(world, path.name)
    return world


def check(world, name):
    """Cross-record checks: every record names lands that exist, every land but the discovered
    ones is reached by one bridge, neighbours sit along one axis, and spawn points run 0..n."""
    lands = world["lands"]
    if lands:
        missing = [b for b in BIOMES if b not in world["terrain"]]
        if missing:
            raise DescriptionError(f"{name}: missing terrain for {', '.join(missing)}")
    for kind in ("bridges", "doors", "places", "nodes", "enemies", "npcs"):
        for r in world[kind]:
            for key in ("from", "to", "land"):
                if key in r and r[key] not in lands:
                    raise DescriptionError(f"{r['where']}: no land {r[key]}")
    for s in world["spawns"].values():
        if s["land"] not in lands:
            raise DescriptionError(f"{s['where']}: no land {s['land']}")
    reached = {}
    for b in world["bridges"]:
        if b["to"] in reached:
            raise DescriptionError(f"{b['where']}: land {b['to']} already has its bridge ({reached[b['to']]})")
        if lands[b["to"]]["discovered"]:
            raise DescriptionError(f"{b['where']}: land {b['to']} is discovered from the start and needs no bridge")
        reached[b["to"]] = b["where"]
        a, c = lands[b["from"]], lands[b["to"]]
        dx, dz = c["centre"][0] - a["centre"][0], c["centre"][1] - a["centre"][1]
        axis = 0 if abs(dx) > abs(dz) else 1
        gap = abs((dx, dz)[axis]) - a["half"] - c["half"]
        if gap <= 0 or gap / PLANK != int(gap / PLANK):
            raise DescriptionError(f"{b['where']}: the gap between lands {b['from']} and {b['to']} "
                                   f"is {gap:g}, not a whole number of {PLANK:g}-unit planks")
        lateral = c["centre"][1 - axis]
        if abs(lateral - a["centre"][1 - axis]) > a["half"] - EDGE_GAP:
            raise DescriptionError(f"{b['where']}: the bridge to land {b['to']} misses the edge of land {b['from']}")
    for ident, land in lands.items():
        if not land["discovered"] and ident not in reached:
            raise DescriptionError(f"{land['where']}: land {ident} is hidden and no bridge leads to it")
    for index, s in world["spawns"].items():
        if index < 0 or index >= len(world["spawns"]):
            raise DescriptionError(f"{s['where']}: spawn points must be numbered 0 to {len(world['spawns']) - 1}")
    for kind in ("enemies", "npcs"):
        for r in world[kind]:
            if not lands[r["land"]]["dynamic"]:
                raise DescriptionError(f"{r['where']}: land {r['land']} is static and holds no {kind}")


def obj(ident, name, position=None, components=None, children=None, **extra):
    o = {"id": ident, "name": name}
    if position is not None:
        o["position"] = position
    o.update(extra)
    o["components"] = components or []
    o["children"] = children or []
    return o


def ref(ident):
    return {"ref": ident}


def trigger(size, center=None):
    return {"type": "BoxCollider", "isTrigger": True, "size": size, "center": center or [0, size[1] / 2, 0]}


def rendering(world):
    gradients = [{"name": m, "skyColor": world["ambient"][m][0], "equatorColor": world["ambient"][m][1],
                  "groundColor": world["ambient"][m][2]} for m in MODES]
    return obj("world-rendering", "Rendering", components=[
        {"type": "RenderingManager", "gradients": gradients,
         "dungeonLights": ref("world-dungeon-lights"), "sanctuaryLights": ref("world-sanctuary-lights")},
        {"type": "FogManager",
         "outsideColors": [world["biomes"][b][0] for b in BIOMES],
         "dungeonColors": [world["biomes"][b][1] for b in BIOMES],
         "sanctuaryColors": [world["sanctuary"]], "fogRenderer": ref("world-fog-plane"),
         "biomePs": [ref(f"world-air-{b.lower()}") for b in BIOMES]}])


# What floats in each biome's air: (colour, size, lifetime, speed, gravity, per second).
AIR = {"Forest": ("#F4F1A8", [0.14, 0.24], [5, 8], [0.2, 0.6], -0.01, 220),
       "Desert": ("#F0DDAE", [0.12, 0.22], [3, 5], [1.5, 3.0], 0.0, 320),
       "Swamp": ("#C6E26A", [0.16, 0.28], [4, 7], [0.1, 0.4], -0.02, 200),
       "Winter": ("#FFFFFF", [0.22, 0.4], [5, 8], [0.1, 0.3], 0.08, 300)}


def fog(world):
    """The fog plane spread under the sea round the whole world, and one ambient effect per biome
    filling the air over that biome's lands."""
    effects = []
    for b in BIOMES:
        lands = [l for l in world["lands"].values() if l["biome"] == b]
        if not lands:
            continue
        lo = [min(l["centre"][k] - l["half"] for l in lands) for k in (0, 1)]
        hi = [max(l["centre"][k] + l["half"] for l in lands) for k in (0, 1)]
        colour_, size, life, speed, gravity, rate = AIR[b]
        effects.append(obj(f"world-air-{b.lower()}", f"{b} Air", [(lo[0] + hi[0]) / 2, 4, (lo[1] + hi[1]) / 2],
                           components=[{
            "type": "ParticleSystem", "playOnAwake": False, "loop": True, "duration": 5, "startLifetime": life,
            "startSpeed": speed, "startSize": size, "startColor": colour_, "gravityModifier": gravity,
            "simulationSpace": "World", "maxParticles": 2500, "randomSeed": 11 + BIOMES.index(b),
            "autoRandomSeed": False, "emission": {"rateOverTime": rate},
            "shape": {"shapeType": "Box", "boxSize": [hi[0] - lo[0], 6, hi[1] - lo[1]]},
            "colorOverLifetimeEnabled": True,
            "colorOverLifetime": {"colors": [[0, 1, 1, 1], [1, 1, 1, 1]], "alphas": [[0, 0], [0.2, 0.8], [0.8, 0.8], [1, 0]]}}]))
    plane = obj("world-fog-plane", "Fog Plane", [0, -0.6, 0], scale=[4000, 1, 4000],
                components=[{"type": "MeshRenderer", "mesh": "meshes/FogPlane", "castShadows": False,
                             "receiveShadows": False}])
    return obj("world-fog", "Fog", children=[plane] + effects)


def light(ident, name, at, color, intensity=1.5, reach=14):
    return obj(ident, name, at, components=[
        {"type": "Light", "lightType": "Point", "color": color, "intensity": intensity, "range": reach}])


def dungeon(d):
    """The timed dungeon: its gate on the first island and its small interior."""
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
        obj(i + "-exit", d["name"] + " Exit", [0, 0, -7.5], components=[
            {"type": "BoxCollider", "isTrigger": True, "size": [2, 2, 1], "center": [0, 1, 0]},
            {"type": "Entrance", "id": d["id"] + "-exit", "unlocked": True, "unlockedEntrance": True,
             "entranceName": d["name"] + " Exit", "interiorRenderingMode": "Outside", "showInterstitial": False,
             "destination": {"ref": i + "-doorstep"}, "entrancePointAnimation": {"ref": i + "-exit"}}])])
    lights = [light(i + "-light", d["name"] + " Light", [ix, iy + 4, iz], [1.0, 0.7, 0.4, 1])]
    return [gate, obj(i + "-doorstep", d["name"] + " Doorstep", doorstep), interior], lights


# ---------------------------------------------------------------------------------------------
# Lands and bridges

def geometry(world, b):
    """Where a bridge runs: its axis (0 x, 1 z), direction, lateral line and its two ends."""
    a, c = world["lands"][b["from"]], world["lands"][b["to"]]
    dx, dz = c["centre"][0] - a["centre"][0], c["centre"][1] - a["centre"][1]
    axis = 0 if abs(dx) > abs(dz) else 1
    sign = 1 if (dx, dz)[axis] > 0 else -1
    lateral = c["centre"][1 - axis]
    near = a["centre"][axis] + sign * a["half"]
    far = c["centre"][axis] - sign * c["half"]
    return axis, sign, lateral, near, far


def point(axis, along, lateral, y=0.0):
    return [along, y, lateral] if axis == 0 else [lateral, y, along]


def local(at, land):
    return [round(at[0] - land["centre"][0], 3), at[1], round(at[2] - land["centre"][1], 3)]


def edges(prefix, name, half, openings):
    """The four colliders round a square land, each cut where a bridge meets it. `openings` maps
    a side (+x, -x, +z, -z) to the lateral offsets of its bridges from the land's centre."""
    out = []
    for side, (axis, sign) in enumerate([(0, 1), (0, -1), (1, 1), (1, -1)]):
        cuts = sorted(openings.get((axis, sign), []))
        start, pieces = -half, []
        for c in cuts:
            pieces.append((start, c - EDGE_GAP / 2))
            start = c + EDGE_GAP / 2
        pieces.append((start, half))
        for k, (lo, hi) in enumerate(p for p in pieces if p[1] - p[0] > 0.01):
            mid, length = (lo + hi) / 2, hi - lo
            at = [sign * half, 2, mid] if axis == 0 else [mid, 2, sign * half]
            size = [1, 4, length] if axis == 0 else [length, 4, 1]
            out.append(obj(f"{prefix}{side}-{k}", f"{name} {side}.{k}", [round(v, 3) for v in at],
                           components=[{"type": "BoxCollider", "size": [round(v, 3) for v in size]}]))
    return out


def openings_of(world, ident):
    """The sides of a land where bridges meet it, with their lateral offsets from its centre."""
    land, out = world["lands"][ident], {}
    for b in world["bridges"]:
        axis, sign, lateral, _, _ = geometry(world, b)
        offset = lateral - land["centre"][1 - axis]
        if b["from"] == ident:
            out.setdefault((axis, sign), []).append(offset)
        elif b["to"] == ident:
            out.setdefault((axis, -sign), []).append(offset)
    return out


def site_panel(p):
    """The floating panel above a building site listing what it still needs."""
    def text(ident, name, size, color, at=None, align="MiddleCenter", txt=None, scale=None):
        rect = {"sizeDelta": size}
        if at:
            rect["anchoredPosition"] = at
        t = {"type": "Text", "fontSize": 1, "alignment": align, "color": color, "raycastTarget": False}
        if txt:
            t["text"] = txt
        o = obj(ident, name, rect=rect, components=[t])
        if scale:
            o["scale"] = scale
        return o

    rows = []
    for r in range(5):
        q = f"{p}-row{r}"
        rows.append(obj(q, f"Need {r}", rect={"sizeDelta": [2.2, 0.5]}, components=[
            {"type": "NeedInfo", "infoText": ref(q + "-text"), "rend": ref(q + "-icon")}], children=[
            text(q + "-text", "Amount", [3.4, 1.0], "#FFFFFF", [0.3, 0], "MiddleLeft", scale=[0.5, 0.5, 1]),
            obj(q + "-icon", "Icon", rect={"sizeDelta": [0.45, 0.45], "anchoredPosition": [-0.8, 0]},
                components=[{"type": "Image", "raycastTarget": False}])]))
    pivot = obj(p + "-pivot", "Pivot", rect={}, children=[
        obj(p + "-bg", "Background", rect={"sizeDelta": [2.5, 1.0]},
            components=[{"type": "Image", "sprite": "sprites/Panel", "raycastTarget": False}]),
        obj(p + "-level", "Level Needed", rect={"anchoredPosition": [0, 0.8]},
            children=[text(p + "-level-text", "Level Text", [2.5, 0.5], "#FFE082")]),
        text(p + "-done", "Completed", [3.2, 1.0], "#AED581", txt="DONE"),
        obj(p + "-rewards", "Rewards", rect={"anchoredPosition": [0, 1.4]})] + rows)
    panel = obj(p, "Site Panel", [0, 3.2, 0], rect={"sizeDelta": [2.5, 3]}, rotation=[50, 0, 0], components=[
        {"type": "Canvas", "renderMode": "WorldSpace"},
        {"type": "BuildingInfo", "infoName": p, "showReward": False, "rewardIcons": [], "pivot": ref(p + "-pivot"),
         "rewardPivot": ref(p + "-rewards"), "rend": ref(p + "-bg"), "levelNeededText": ref(p + "-level-text"),
         "levelNeededParent": ref(p + "-level"), "completedTxt": ref(p + "-done"),
         "needs": [ref(f"{p}-row{r}") for r in range(5)], "yPositions": [0, -0.6, -1.2, -1.8, -2.4],
         "rewards": [], "rewardIconMask": [], "rewardIcon": [], "rewardIconBg": []}], children=[pivot])
    return panel


def site_prefab():
    """prefabs/BuildingSite: a material taker with its marker, info area and panel; instances
    give it its id, its needs and what it does when fed in full."""
    s = "site"
    return {"type": "Prefab", "root": obj(s, "Building Site", components=[
        trigger([2, 2, 2]),
        {"type": "MaterialTaker", "id": "site", "usingInfo": True, "showInterstitial": False, "steps": [],
         "targetPoint": ref(s), "area": ref(s + "-marker"), "infoArea": ref(s + "-info"), "info": ref(s + "-panel"),
         "interactionArea": ref(s + "-ground"), "NeedsCompleted": [], "AllNeedsCompleted": []}], children=[
        obj(s + "-model", "Site Model", components=[{"type": "MeshRenderer", "mesh": "meshes/BuildingSite"}]),
        obj(s + "-ground", "Interaction Area", components=[
            trigger([2, 2, 2]),
            {"type": "InteractionArea", "interactionType": "MaterialTaker", "area": ref(s + "-marker"),
             "materialTaker": ref(s)}], children=[
            obj(s + "-marker", "Marker", [0, 0.03, 0], components=[{"type": "MeshRenderer", "mesh": "meshes/Marker"}])]),
        obj(s + "-info", "Info Area", components=[trigger([6, 2, 6]), {"type": "InfoArea", "info": ref(s + "-panel")}]),
        site_panel(s + "-panel")])}


def building_site(world, b):
    """The material taker at a bridge's near end; fed in full it discovers the land beyond."""
    axis, sign, lateral, near, _ = geometry(world, b)
    a, c = world["lands"][b["from"]], world["lands"][b["to"]]
    at = local(point(axis, near - sign * SITE_INSET, lateral), a)
    land_type = "LandDynamic" if c["dynamic"] else "Land"
    return {"id": f"world-site{b['to']}", "prefab": "prefabs/BuildingSite", "name": f"Bridge Site to {c['name']}",
            "position": at, "overrides": [{"component": "MaterialTaker", "fields": {
                "id": f"bridge{b['to']}",
                "steps": [{"levelNeeded": 1, "needs": [{"relatedMaterial": "GameMaterial/" + m, "amount": n}
                                                       for m, n in b["needs"]]}],
                "NeedsCompleted": [{"target": ref(f"world-land{b['to']}"), "component": land_type,
                                    "method": "Discover"}]}}]}


def bridge(world, b):
    """The planks from the near land's edge to the far one's, the rope, the barrier closing the
    near end while the bridge is collapsed, the plank-by-plank build and the biome borders."""
    axis, sign, lateral, near, far = geometry(world, b)
    a, c = world["lands"][b["from"]], world["lands"][b["to"]]
    i = f"world-bridge{b['to']}"
    length = abs(far - near)
    mid = (near + far) / 2
    centre = point(axis, mid, lateral)
    turn = [0, 90 if axis == 0 else 0, 0]
    count = int(round(length / PLANK))
    planks = []
    for k in range(count):
        along = (near + sign * (k + 0.5) * PLANK) - mid
        planks.append(obj(f"{i}-plank{k}", f"Plank {k}", [round(v, 3) for v in point(axis, along, 0, -0.15)],
                          rotation=turn, components=[
            {"type": "BoxCollider", "size": [BRIDGE_WIDTH, 0.3, PLANK]},
            trigger([BRIDGE_WIDTH, 1.5, PLANK], [0, 0.9, 0]),
            {"type": "MeshRenderer", "mesh": "meshes/Plank", "castShadows": False},
            {"type": "AluBridgeAnimation"}]))
    rails = [obj(f"{i}-rail{k}", f"Rail {k}", [s * (BRIDGE_WIDTH / 2 + 0.3), 1, 0],
                 components=[{"type": "BoxCollider", "size": [0.4, 2, length]}]) for k, s in enumerate((-1, 1))]
    rope = obj(i + "-rope", "Rope", rotation=turn, scale=[1, 1, length / 16.0],
               components=[{"type": "MeshRenderer", "mesh": "meshes/BridgeRope"}], children=rails)
    limits = obj(i + "-limits", "Limits", [round(v, 3) for v in point(axis, near - mid, 0, 2)], rotation=turn,
                 components=[{"type": "BoxCollider", "size": [EDGE_GAP, 4, 1]}])
    # The build: each plank grows and turns into place a tenth of a second after the one before.
    feedbacks = []
    for k in range(count):
        common = {"target": ref(f"{i}-plank{k}"), "delay": round(0.5 + k * 0.1, 2), "duration": 0.3,
                  "ease": "OutBack"}
        feedbacks.append(dict(kind="Scale", label=f"Scale {k}", remapZero=[0, 0, 0], remapOne=[1, 1, 1], **common))
        feedbacks.append(dict(kind="Rotation", label=f"Rotation {k}", remapZero=[turn[0] - 40, turn[1], turn[2]],
                              remapOne=turn, **common))
    # Once the last plank is down the ropes stretch out and the barrier at the near end lifts.
    done = round(0.5 + count * 0.1 + 0.3, 2)
    feedbacks.append({"kind": "Scale", "label": "Rope", "target": ref(i + "-rope"), "delay": done, "duration": 0.4,
                      "ease": "OutCubic", "remapZero": [0, 0, length / 16.0], "remapOne": [1, 1, length / 16.0]})
    feedbacks.append({"kind": "SetActive", "label": "Open", "target": ref(i + "-limits"), "delay": done,
                      "duration": 0, "setActive": False})
    children = planks + [rope, limits]
    if a["biome"] != c["biome"]:
        for end, land in ((near - sign * CHANGER_INSET, a), (far + sign * CHANGER_INSET, c)):
            children.append(obj(f"{i}-border{land['id']}", f"{land['biome']} Border",
                                [round(v, 3) for v in point(axis, end - mid, 0)], rotation=turn, components=[
                trigger([EDGE_GAP, 3, 1]),
                {"type": "BiomeChanger", "biome": land["biome"], "fogManager": ref("world-rendering")}]))
    return obj(i, f"Bridge to {c['name']}", local(centre, c), components=[
        {"type": "Bridge", "parts": [ref(p["id"]) for p in planks], "rope": ref(i + "-rope"), "limits": ref(i + "-limits")},
        {"type": "FeedbackPlayer", "feedbacks": feedbacks}], children=children)


def scenery(world, land):
    """A few of the biome's trees and rocks, seeded by the land's id, off the bridge lines and the
    spots kept for content."""
    terrain = world["terrain"][land["biome"]]
    rng = random.Random(land["id"] * 7919 + 17)
    half = land["half"]
    lanes = []
    for (axis, sign), offsets in openings_of(world, land["id"]).items():
        lanes += [(axis, o) for o in offsets]
    blocked = [(x, z, r) for x, z, r in KEPT]
    for door in world["doors"]:
        if door["land"] == land["id"]:
            blocked.append((door["door"][0] - land["centre"][0], door["door"][1] - land["centre"][1], 5))
    for n in world["nodes"] + world["places"]:
        if n["land"] == land["id"]:
            blocked.append((n["at"][0], n["at"][1], 3))
    for s in world["spawns"].values():
        if s["land"] == land["id"]:
            blocked.append((s["at"][0] - land["centre"][0], s["at"][1] - land["centre"][1], 4))
    out, tries = [], 0
    while len(out) < 14 and tries < 600:
        tries += 1
        x, z = rng.uniform(-half + 2.5, half - 2.5), rng.uniform(-half + 2.5, half - 2.5)
        if any(abs((z, x)[axis] - o) < 4 for axis, o in lanes):
            continue
        if any((x - bx) ** 2 + (z - bz) ** 2 < r * r for bx, bz, r in blocked):
            continue
        if any((x - o[0]) ** 2 + (z - o[1]) ** 2 < 9 for o in out):
            continue
        out.append((round(x, 2), round(z, 2), terrain["scenery"][len(out) % len(terrain["scenery"])],
                    round(rng.uniform(0, 360)), round(rng.uniform(0.8, 1.25), 2)))
    p = f"world-land{land['id']}"
    return [obj(f"{p}-scenery{k}", f"{land['name']} Scenery {k}", [x, 0, z], rotation=[0, turn, 0],
                scale=[s, s, s], components=[{"type": "MeshRenderer", "mesh": mesh}])
            for k, (x, z, mesh, turn, s) in enumerate(out)]


def door(world, d):
    """A dungeon or sanctuary door on its land, and the shell of the room below the world."""
    land = world["lands"][d["land"]]
    i = "world-" + d["id"]
    sanctuary = d["mode"] == "Sanctuary"
    mode = "Sanctuary" if sanctuary else "Dungeons"
    ix, iy, iz = d["interior"]
    gate = obj(i, d["name"], local([d["door"][0], 0, d["door"][1]], land), components=[
        trigger([2, 2, 1.2]),
        {"type": "SanctuaryEntrance" if sanctuary else "DungeonEntrance", "id": d["id"], "unlocked": True,
         "unlockedEntrance": True, "entranceName": d["name"], "interiorRenderingMode": mode,
         "destination": ref(i + "-arrival"), "entrancePointAnimation": ref(i + "-doorway"),
         "buildingMesh": ref(i + "-model")}], children=[
        obj(i + "-model", d["name"] + " Model", [0, 0, 0.6],
            components=[{"type": "BoxCollider", "size": [3, 3, 0.8], "center": [0, 1.5, 0.2]},
                        {"type": "MeshRenderer", "mesh": "meshes/Doorway"}]),
        obj(i + "-doorway", d["name"] + " Doorway", [0, 0, -0.3])])
    doorstep = obj(i + "-doorstep", d["name"] + " Doorstep", local([d["door"][0], 0, d["door"][1] - 3], land))
    floor_mesh = "meshes/SanctuaryFloor" if sanctuary else "meshes/Floor"
    walls = []
    for k, (at, size) in enumerate([([0, 2, ROOM_HALF + 0.5], [2 * ROOM_HALF + 2, 4, 1]),
                                    ([0, 2, -ROOM_HALF - 0.5], [2 * ROOM_HALF + 2, 4, 1]),
                                    ([ROOM_HALF + 0.5, 2, 0], [1, 4, 2 * ROOM_HALF]),
                                    ([-ROOM_HALF - 0.5, 2, 0], [1, 4, 2 * ROOM_HALF])]):
        walls.append(obj(f"{i}-wall{k}", f"{d['name']} Wall {k}", at, scale=size, components=[
            {"type": "BoxCollider", "size": [1, 1, 1]}, {"type": "MeshRenderer", "mesh": "meshes/Wall"}]))
    interior = obj(i + "-interior", d["name"] + " Interior", [ix, iy, iz], children=[
        obj(i + "-floor", d["name"] + " Floor", [0, -0.5, 0], scale=[2 * ROOM_HALF, 1, 2 * ROOM_HALF], components=[
            {"type": "BoxCollider", "size": [1, 1, 1]}, {"type": "MeshRenderer", "mesh": floor_mesh,
                                                          "castShadows": False}]),
        obj(i + "-arrival", d["name"] + " Arrival", [0, 0, -16]),
        obj(i + "-exit", d["name"] + " Exit", [0, 0, -19], components=[
            trigger([2, 2, 1]),
            {"type": "Entrance", "id": d["id"] + "-exit", "unlocked": True, "unlockedEntrance": True,
             "entranceName": d["name"] + " Exit", "interiorRenderingMode": "Outside", "showInterstitial": False,
             "destination": ref(i + "-doorstep"), "entrancePointAnimation": ref(i + "-exit")}], children=[
            obj(i + "-exit-model", "Way Out", [0, 0, -0.4], rotation=[0, 180, 0],
                components=[{"type": "MeshRenderer", "mesh": "meshes/Doorway"}])])] + walls)
    tint = [0.85, 0.8, 1.0, 1] if sanctuary else [1.0, 0.7, 0.4, 1]
    lights = [light(f"{i}-light{k}", f"{d['name']} Light {k}", [ix + lx, iy + 5, iz + lz], tint, reach=22)
              for k, (lx, lz) in enumerate([(0, -10), (0, 10)])]
    return gate, doorstep, interior, lights, sanctuary


def land_object(world, land, built):
    """A land: its pivot with ground, beach, edges and what stands on it; the bridge leading to it
    outside the pivot; and the rise played when it is discovered."""
    i = f"world-land{land['id']}"
    half = land["half"]
    content = built["content"].get(land["id"], [])
    if land["id"] == 0:
        # The first island's ground and edges are scenery in the static scene.
        ground = []
    else:
        terrain = world["terrain"][land["biome"]]
        ground = [
            obj(i + "-ground", land["name"] + " Ground", [0, -0.5, 0], tag="Ground",
                components=[{"type": "BoxCollider", "size": [2 * half, 1, 2 * half]}], children=[
                obj(i + "-ground-mesh", "Ground Mesh", scale=[2 * half, 1, 2 * half],
                    components=[{"type": "MeshRenderer", "mesh": terrain["ground"], "castShadows": False}])]),
            obj(i + "-beach", land["name"] + " Beach", [0, round(-0.6 - 0.004 * land["id"], 3), 0],
                scale=[2 * (half + SHORE), 1, 2 * (half + SHORE)],
                components=[{"type": "MeshRenderer", "mesh": "meshes/Shore", "castShadows": False}]),
            obj(i + "-edges", land["name"] + " Edges",
                children=edges(i + "-edge", "Edge", half, openings_of(world, land["id"])))]
        ground += scenery(world, land)
    pivot = obj(i + "-pivot", land["name"] + " Pivot", [0, 0, 0], children=ground + content)
    children = [pivot]
    into = [b for b in world["bridges"] if b["to"] == land["id"]]
    component = {"type": "LandDynamic" if land["dynamic"] else "Land", "landID": land["id"], "landName": land["name"],
                 "alreadyDiscovered": land["discovered"], "pivot": ref(i + "-pivot")}
    if into:
        children.append(bridge(world, into[0]))
        component["bridge"] = ref(f"world-bridge{land['id']}")
        component["bridgeFeedback"] = ref(f"world-bridge{land['id']}")
    if not land["discovered"]:
        component["feedback"] = ref(i)
    if land["dynamic"]:
        component["enemies"] = [ref(e["id"]) for e in world["enemies"] if e["land"] == land["id"]]
        component["npcs"] = [ref(n["id"]) for n in world["npcs"] if n["land"] == land["id"]]
    children += built["outside"].get(land["id"], [])
    components = [component]
    if not land["discovered"]:
        components.append({"type": "FeedbackPlayer", "feedbacks": [
            {"kind": "Scale", "label": "Rise Scale", "target": ref(i + "-pivot"), "duration": 0.9, "ease": "OutBack",
             "remapZero": [0, 0, 0], "remapOne": [1, 1, 1]},
            {"kind": "Position", "label": "Rise", "target": ref(i + "-pivot"), "duration": 0.9, "ease": "OutCubic",
             "remapZero": [0, -25, 0], "remapOne": [0, 0, 0]}]})
    name = land["name"] + (" (Dynamic)" if land["dynamic"] else "")
    return obj(i, name, [land["centre"][0], 0, land["centre"][1]], components=components, children=children)


def spawn_detector(world, index, s):
    land = world["lands"][s["land"]]
    return obj(f"world-spawn{index}", f"Spawn Detector {index}", local([s["at"][0], 0, s["at"][1]], land),
               components=[trigger([6, 3, 6]), {"type": "SpawnDetector", "biome": index}])


def place(world, p, enemy):
    o = {"id": p["id"], "prefab": p["prefab"]}
    if p["name"]:
        o["name"] = p["name"]
    o["position"] = [p["at"][0], 0, p["at"][1]]
    if enemy:
        # Out of sight until the land spawns it, a second after the land is found.
        o["overrides"] = [{"component": "Enemy", "fields": {"aliveOnStart": False}}]
    return o


def node(world, n):
    """A resource node on a land: a tree, bush or rock; ore rocks wear their own meshes."""
    prefab, ore, yields = NODES[n["material"]]
    o = {"id": n["id"], "prefab": prefab, "name": f"{world['lands'][n['land']]['name']} {n['material']} {n['id'][-1]}",
         "position": [n["at"][0], 0, n["at"][1]]}
    if ore:
        o["overrides"] = [
            {"object": "rock", "component": "MeshRenderer", "fields": {"mesh": f"meshes/{ore}Rock"}},
            {"object": "rock", "component": "ItemDrawFeel", "fields": {"material": f"GameMaterial/{ore}", "range": yields}},
            {"object": "rock", "component": "FarmableMaterial", "fields": {"modelReplaces": [
                {"newMesh": f"meshes/{ore}Rock", "targetLife": 12}, {"newMesh": f"meshes/{ore}RockWorn", "targetLife": 6},
                {"newMesh": "meshes/RockRubble", "targetLife": 1}]}}]
    return o


def generate(world):
    children = [rendering(world), fog(world)]
    dungeon_lights, sanctuary_lights = [], []
    for d in world["dungeons"]:
        objects, lights = dungeon(d)
        children += objects
        dungeon_lights += lights
    built = {"content": {}, "outside": {}}
    for b in world["bridges"]:
        built["content"].setdefault(b["from"], []).append(building_site(world, b))
    interiors = []
    for d in world["doors"]:
        gate, doorstep, interior, lights, sanctuary = door(world, d)
        built["content"].setdefault(d["land"], []).extend([gate, doorstep])
        interiors.append(interior)
        (sanctuary_lights if sanctuary else dungeon_lights).extend(lights)
    for index, s in sorted(world["spawns"].items()):
        if index > 0:
            built["content"].setdefault(s["land"], []).append(spawn_detector(world, index, s))
    enemy_ids = {e["id"] for e in world["enemies"]}
    for p in world["places"]:
        # A land's enemies wait beside its pivot, so that they rise from nothing when spawned.
        kind = "outside" if p["id"] in enemy_ids else "content"
        built[kind].setdefault(p["land"], []).append(place(world, p, p["id"] in enemy_ids))
    for n in world["nodes"]:
        built["content"].setdefault(n["land"], []).append(node(world, n))
    children += [land_object(world, world["lands"][k], built) for k in sorted(world["lands"])]
    children += interiors
    children.append(obj("world-dungeon-lights", "Dungeon Lights", active=False, children=dungeon_lights))
    children.append(obj("world-sanctuary-lights", "Sanctuary Lights", active=False, children=sanctuary_lights))
    return obj("world", "World", children=children)


def ids(o, out):
    if "id" in o:
        out.add(o["id"])
    for c in o.get("children", []):
        ids(c, out)
    return out


def write_dynamic(world, scene):
    others = [o for o in scene["objects"] if o.get("id") != "world"]
    known = set()
    for o in others:
        ids(o, known)
    for kind in ("enemies", "npcs"):
        placed = {p["id"] for p in world["places"]}
        for r in world[kind]:
            if r["id"] not in known and r["id"] not in placed:
                raise DescriptionError(f"{r['where']}: no object '{r['id']}' in {SCENE.name} or placed here")
    for o in others:
        for c in o.get("components", []):
            if c.get("type") == "LevelManager" and world["spawns"]:
                c["spawnPoints"] = [[s["at"][0], 0, s["at"][1]] for _, s in sorted(world["spawns"].items())]
    scene["objects"] = others + [generate(world)]
    return scene


def write_static(world, scene):
    for o in scene["objects"]:
        if o.get("id") == "ground" and 0 in world["lands"]:
            for c in o["children"]:
                if c.get("id") == "beach":
                    side = 2 * (world["lands"][0]["half"] + SHORE)
                    c["scale"] = [side, 1, side]
                    c["components"] = [{"type": "MeshRenderer", "mesh": "meshes/Shore", "castShadows": False}]
        if o.get("id") == "camera" and not any(c["type"] == "FixMobileDepth" for c in o["components"]):
            # The depth texture; the fog plane it would pin lies fixed in the other scene.
            o["components"].append({"type": "FixMobileDepth"})
        if o.get("id") == "edges" and 0 in world["lands"]:
            o["children"] = edges("edge", "Edge", world["lands"][0]["half"], openings_of(world, 0))
        if o.get("id") == "spawns" and world["spawns"]:
            o["children"] = [obj(f"spawn{k}", f"Spawn Point {k}", [s["at"][0], 0, s["at"][1]])
                             for k, s in sorted(world["spawns"].items())]
    return scene


def picture(world):
    """The lands and bridges seen from above, north up: a land is its biome's letter round its id,
    a bridge '=' or '|'. One character is 5 units across, one line 10 units."""
    lands = world["lands"].values()
    x0 = min(l["centre"][0] - l["half"] for l in lands)
    x1 = max(l["centre"][0] + l["half"] for l in lands)
    z0 = min(l["centre"][1] - l["half"] for l in lands)
    z1 = max(l["centre"][1] + l["half"] for l in lands)
    cols, rows = int((x1 - x0) / 5) + 1, int((z1 - z0) / 10) + 1
    grid = [[" "] * cols for _ in range(rows)]
    at = lambda x, z: (min(rows - 1, int((z1 - z) / 10)), min(cols - 1, int((x - x0) / 5)))
    for b in world["bridges"]:
        axis, sign, lateral, near, far = geometry(world, b)
        for k in range(int(abs(far - near) / 2) + 1):
            along = near + sign * k * 2
            r, c = at(*((along, lateral) if axis == 0 else (lateral, along)))
            grid[r][c] = "=" if axis == 0 else "|"
    for l in lands:
        (cx, cz), h = l["centre"], l["half"]
        r0, c0 = at(cx - h + 1, cz + h - 4)
        r1, c1 = at(cx + h - 1, cz - h + 4)
        for r in range(r0, r1 + 1):
            for c in range(c0, c1 + 1):
                grid[r][c] = l["biome"][0]
        label = str(l["id"])
        r, c = at(cx, cz)
        for i, ch in enumerate(label):
            grid[r][c - len(label) // 2 + i] = ch
    return "\n".join("".join(row).rstrip() for row in grid).strip("\n")


def table(world):
    spawn_of = {}
    for i, s in sorted(world["spawns"].items()):
        spawn_of[s["land"]] = f"{spawn_of[s['land']]}, {i}" if s["land"] in spawn_of else str(i)
    rows = ["| land | name | biome | kind | spawn point | reached from (site asks) | holds |",
            "|---:|---|---|---|---|---|---|"]
    for ident in sorted(world["lands"]):
        l = world["lands"][ident]
        into = [b for b in world["bridges"] if b["to"] == ident]
        reached = (f"{into[0]['from']} ({', '.join(f'{n} {m}' for m, n in into[0]['needs'])})" if into else "—")
        holds = []
        nodes = [n["material"] for n in world["nodes"] if n["land"] == ident]
        if nodes:
            holds.append("nodes: " + ", ".join(sorted(set(nodes), key=MATERIALS.index)))
        enemies = {e["id"] for e in world["enemies"] if e["land"] == ident}
        camp = [p["prefab"].split("/")[-1] for p in world["places"] if p["id"] in enemies]
        if camp:
            holds.append("camp: " + ", ".join(f"{camp.count(k)} {k.lower()}" for k in dict.fromkeys(camp)))
        holds += [f"{d['name']} ({d['mode'].lower()})" for d in world["doors"] if d["land"] == ident]
        if ident == 0:
            holds.append("Old Crypt (timed dungeon), forges, the first camps")
        kind = ("dynamic" if l["dynamic"] else "static") + (", discovered" if l["discovered"] else "")
        rows.append(f"| {ident} | {l['name']} | {l['biome']} | {kind} | {spawn_of.get(ident, '—')} | {reached} | "
                    f"{'; '.join(holds) or '—'} |")
    return "\n".join(rows)


def write_doc(world, text):
    """The world map section of docs/content.md between its two markers."""
    if MAP_BEGIN not in text or MAP_END not in text:
        raise DescriptionError(f"{CONTENT_DOC.name}: the world map markers are missing")
    head, rest = text.split(MAP_BEGIN, 1)
    _, tail = rest.split(MAP_END, 1)
    body = ("\n\nThe lands from above, north up (F forest, D desert, S swamp, W winter; `=` and `|` bridges):\n\n"
            "```\n" + picture(world) + "\n```\n\n" + table(world) + "\n\n")
    return head + MAP_BEGIN + body + MAP_END + tail


def main(argv):
    check_only = "--check" in argv
    try:
        world = read(DESCRIPTION)
        outputs = []
        for path, write in ((SCENE, write_dynamic), (STATIC_SCENE, write_static)):
            text = path.read_text()
            outputs.append((path, text, json.dumps(write(world, json.loads(text)), indent=1) + "\n"))
        text = CONTENT_DOC.read_text()
        outputs.append((CONTENT_DOC, text, write_doc(world, text)))
        text = SITE_PREFAB.read_text() if SITE_PREFAB.exists() else ""
        outputs.append((SITE_PREFAB, text, json.dumps(site_prefab(), indent=1) + "\n"))
    except DescriptionError as e:
        print(f"gen_world: {e}", file=sys.stderr)
        return 2
    status = 0
    for path, text, out in outputs:
        if check_only:
            if out != text:
                print(f"gen_world: {path.name} differs from {DESCRIPTION.name}: run scripts/gen_world.py",
                      file=sys.stderr)
                status = 1
        elif out != text:
            path.write_text(out)
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
