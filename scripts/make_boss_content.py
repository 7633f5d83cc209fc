#!/usr/bin/env python3
"""Writes the bosses' and challenges' prefabs, meshes and controllers under assets/.

The three bosses (slime, knight, shroom), their animator controllers, and the pieces challenge
arenas are built from (door, pressure plate, wall). Edit the tuning here and run it again:
python3 scripts/make_boss_content.py (standard library only).
"""
import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")


def write(path, data):
    with open(os.path.join(ROOT, path + ".json"), "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def ref(i):
    return {"ref": i}


def prim(shape, pos, scale, color, rot=None, seg=None):
    p = {"shape": shape, "position": pos, "scale": scale, "color": color}
    if rot:
        p["rotation"] = rot
    if seg:
        p["segments"] = seg
    return p


def mesh(name, prims):
    write("meshes/" + name, {"type": "Mesh", "primitives": prims})


def renderer(m):
    return {"type": "MeshRenderer", "mesh": "meshes/" + m}


def particles(color, count, size=(0.2, 0.45), speed=(1, 2.5), radius=0.5, loop=False, rate=0, life=(0.35, 0.7),
              gravity=0.3, play=False, maxp=None):
    return {"type": "ParticleSystem", "playOnAwake": play, "loop": loop, "duration": 0.6 if not loop else 1.0,
            "startLifetime": list(life), "startSpeed": list(speed), "startSize": list(size), "startColor": color,
            "gravityModifier": gravity, "simulationSpace": "World", "maxParticles": maxp or count + 6,
            "emission": {"rateOverTime": rate, "bursts": [] if loop else [{"time": 0, "count": count}]},
            "shape": {"shapeType": "Sphere", "radius": radius}}


def feel(i, name, feedbacks, pos=None):
    o = {"id": i, "name": name, "components": [{"type": "FeedbackPlayer", "feedbacks": feedbacks}]}
    if pos:
        o["position"] = pos
    return o


def trigger_body():
    return {"type": "RigidBody", "isKinematic": True, "useGravity": False}


def key(t, v):
    return {"time": t, "value": v}


def curve(path, prop, keys):
    return {"path": path, "property": prop, "keys": [key(t, v) for t, v in keys]}


def state(name, length, loop=False, curves=None, events=None):
    s = {"name": name, "clip": {"name": name.lower(), "length": length, "loop": loop, "curves": curves or []}}
    if events:
        s["events"] = events
    return s


def event(t, fn, arg=None):
    e = {"time": t, "function": fn}
    if arg is not None:
        e["arg"] = arg
    return e


def any_to(to, param, mode="If"):
    return {"to": to, "conditions": [{"parameter": param, "mode": mode}]}


def flinch_layer(path):
    # Hits flinch on a layer of their own, so a hit never cuts short a clip the fight waits on.
    return {"name": "Flinch", "weight": 1, "defaultState": "Still",
            "states": [state("Still", 1.0, loop=True),
                       state("Flinch", 0.3, curves=[curve(path, "localScale",
                                                          [(0, [1, 1, 1]), (0.08, [1.25, 0.6, 1.25]), (0.3, [1, 1, 1])])])],
            "anyStateTransitions": [any_to("Flinch", "Hurt")],
            "transitions": [{"from": "Flinch", "to": "Still", "hasExitTime": True, "exitTime": 1}]}


# ---------------------------------------------------------------- shared meshes

mesh("TiredStars", [prim("Sphere", [math.cos(a) * 0.45, 0.05 * i, math.sin(a) * 0.45], [0.16, 0.16, 0.16], "#FFEB3B", seg=8)
                    for i, a in enumerate([0, 2.1, 4.2])] +
     [prim("Box", [0, 0.12, 0], [0.5, 0.04, 0.04], "#FFF59D"), prim("Box", [0, 0.12, 0], [0.04, 0.04, 0.5], "#FFF59D")])
mesh("LandingMarker", [prim("Cylinder", [0, 0.02, 0], [1, 0.03, 1], "#E53935", seg=24),
                       prim("Cylinder", [0, 0.04, 0], [0.7, 0.03, 0.7], "#B71C1C", seg=24)])
mesh("SlapCircle", [prim("Cylinder", [0, 0.02, 0], [2.4, 0.03, 2.4], "#FF7043", seg=24),
                    prim("Cylinder", [0, 0.035, 0], [1.8, 0.03, 1.8], "#5D4037", seg=24)])
mesh("SleepBubble", [prim("Sphere", [0, 0, 0], [0.3, 0.3, 0.3], "#B3E5FC", seg=8)])
mesh("ArenaWall", [prim("Box", [0, 0.5, 0], [1, 1, 1], "#8D8A86"),
                   prim("Box", [0, 0.98, 0], [1.02, 0.06, 1.08], "#6E6B67")])
mesh("ChallengeDoor", [prim("Box", [1.5, 1.1, 0], [3.0, 2.2, 0.25], "#795548"),
                       prim("Box", [1.5, 0.6, 0.14], [2.9, 0.12, 0.06], "#4E342E"),
                       prim("Box", [1.5, 1.6, 0.14], [2.9, 0.12, 0.06], "#4E342E"),
                       prim("Cylinder", [0.05, 1.1, 0], [0.16, 2.3, 0.16], "#3E2723")])
mesh("DoorPost", [prim("Box", [0, 1.3, 0], [0.5, 2.6, 0.6], "#6E6B67"), prim("Sphere", [0, 2.7, 0], [0.5, 0.4, 0.5], "#8D8A86")])
mesh("PlateBase", [prim("Box", [0, 0.05, 0], [1.8, 0.1, 1.8], "#546E7A")])
mesh("Plate", [prim("Box", [0, 0.18, 0], [1.4, 0.16, 1.4], "#FFCA28"), prim("Box", [0, 0.27, 0], [0.6, 0.04, 0.6], "#FF8F00")])
mesh("ChallengeBanner", [prim("Cylinder", [0, 1.5, 0], [0.12, 3, 0.12], "#5D4037"),
                         prim("Box", [0.45, 2.5, 0], [0.8, 0.9, 0.05], "#C62828"),
                         prim("Box", [0.45, 2.5, 0.03], [0.3, 0.3, 0.02], "#FFD54F")])


# ---------------------------------------------------------------- bosses


def boss_prefab(kind, root_name, body_col, rb, fields, model_children, controller, events, weapon, sight_radius,
                extra_children, height, lifebar=False, events_component=None):
    comps = [rb, body_col, {"type": "InteractableObject", "interaction": "attack"}]
    boss = {"type": kind, "model": ref("model"), "rb": ref("enemy"), "anim": ref("model"), "damageBox": ref("hit"),
            "col": ref("enemy"), "hitCol": ref("hit"), "sightCol": ref("sight"), "spawnFeedback": ref("spawnFeel"),
            "hitFeedback": ref("hitFeel"), "deadFeedback": ref("deadFeel"), "startFightFeedback": ref("fightFeel"),
            "tiredIndicator": ref("tiredMark"), "aliveOnStart": False, "checkDistance": False}
    if lifebar:
        boss["lifebar"] = ref("bar")
    boss.update(fields)
    comps.append(boss)
    anim_events = {"type": "AnimationEvents", "enemy": ref("enemy")}
    for n, method in enumerate(events, 1):
        if method:
            anim_events["event%d" % n] = [{"target": ref("enemy"), "component": kind, "method": method}]
    children = [
        {"id": "model", "name": "Model", "components": [{"type": "Animator", "controller": "controllers/" + controller}, anim_events],
         "children": model_children},
        weapon,
        {"id": "sight", "name": "Sight", "layer": 11,
         "components": [trigger_body(), {"type": "SphereCollider", "isTrigger": True, "radius": sight_radius},
                        {"type": "EnemySightArea", "enemy": ref("enemy")}]},
        {"id": "tiredMark", "name": "Tired Stars", "position": [0, height + 0.5, 0], "scale": [0, 0, 0], "active": False,
         "components": [renderer("TiredStars")]},
        feel("spawnFeel", "Spawn Feel", [
            {"kind": "Scale", "target": ref("model"), "duration": 0.5, "ease": "OutBack", "remapZero": [0, 0, 0], "remapOne": [1, 1, 1]},
            {"kind": "Particles", "particles": ref("poof")}]),
        feel("hitFeel", "Hit Feel", [
            {"kind": "PunchScale", "target": ref("model"), "duration": 0.25, "amount": [0.15, -0.12, 0.15], "vibrato": 4},
            {"kind": "Flash", "target": ref("model"), "duration": 0.15, "color": [1, 0.4, 0.4, 1]},
            {"kind": "Particles", "particles": ref("sparks")}]),
        feel("deadFeel", "Dead Feel", [{"kind": "Particles", "particles": ref("poof")}]),
        feel("fightFeel", "Start Fight Feel", [
            {"kind": "PunchScale", "target": ref("model"), "duration": 0.6, "amount": [0.3, 0.3, 0.3], "vibrato": 5},
            {"kind": "Particles", "particles": ref("roar")}]),
        feel("stompFeel", "Stomp Feel", [
            {"kind": "Particles", "particles": ref("dust")},
            {"kind": "Shake", "target": ref("model"), "duration": 0.25, "amount": [0.15, 0.1, 0.15], "vibrato": 10}]),
        {"id": "poof", "name": "Poof", "position": [0, height * 0.5, 0],
         "components": [particles("#EEEEEE", 40, size=(0.35, 0.8), speed=(1.5, 4), radius=height * 0.4)]},
        {"id": "sparks", "name": "Sparks", "position": [0, height * 0.6, 0],
         "components": [particles("#FFF59D", 12, size=(0.1, 0.2), speed=(2, 4), radius=0.3)]},
        {"id": "roar", "name": "Roar", "position": [0, height, 0],
         "components": [particles("#FF8A65", 24, size=(0.2, 0.4), speed=(3, 5), radius=0.4, gravity=0)]},
        {"id": "dust", "name": "Stomp Dust", "position": [0, 0.2, 0],
         "components": [particles("#BCAAA4", 36, size=(0.3, 0.6), speed=(3, 6), radius=1.2, gravity=0.1)]},
        {"id": "sleepFx", "name": "Sleep Bubbles", "position": [0.3, height + 0.2, 0.2],
         "components": [particles("#B3E5FC", 0, size=(0.15, 0.3), speed=(0.4, 0.8), radius=0.2, loop=True, rate=3,
                                  life=(1.2, 1.8), gravity=-0.05, maxp=10)]},
    ]
    if lifebar:
        children.append({"id": "bar", "name": "Lifebar", "position": [0, height + 1.1, 0], "scale": [0, 0, 0],
                         "components": [{"type": "Lifebar", "fill": ref("barFill"), "fullPos": 0, "emptyPos": -1.0}],
                         "children": [{"id": "barBack", "name": "Bar Back", "components": [renderer("BarBack")]},
                                      {"id": "barCap", "name": "Cap", "position": [-1.08, 0, -0.03], "components": [renderer("BarBack")]},
                                      {"id": "barFill", "name": "Fill", "position": [0, 0, -0.02], "components": [renderer("BarFill")]}]})
    children += extra_children
    write("prefabs/" + root_name.replace(" ", ""), {"type": "Prefab", "root": {
        "id": "enemy", "name": root_name, "layer": 9, "components": comps, "children": children}})


def weapon_box(center, size, damage, sphere=None):
    col = {"type": "SphereCollider", "isTrigger": True, "radius": sphere, "center": center} if sphere else \
        {"type": "BoxCollider", "isTrigger": True, "center": center, "size": size}
    col["enabled"] = False
    return {"id": "hit", "name": "Weapon", "tag": "EnemyWeapon", "layer": 11,
            "components": [trigger_body(), col, {"type": "EnemyDamageBox", "damage": damage, "parent": ref("enemy")}]}


def projectile(i, name, pos, yaw, damage, m, pool, shoot_point, radius, scale=None):
    o = {"id": i, "name": name, "tag": "Trap", "layer": 11, "active": False, "position": pos, "rotation": [0, yaw, 0],
         "components": [trigger_body(), {"type": "SphereCollider", "isTrigger": True, "radius": radius},
                        {"type": "EnemyDamageBox", "damage": damage, "parent": ref("enemy")}, renderer(m),
                        {"type": "Projectile", "rb": ref(i), "parentPivot": ref(pool), "shootPoint": ref(shoot_point)}]}
    if scale:
        o["scale"] = scale
    return o


# The slime boss: a big crowned slime.
mesh("SlimeBossBody", [
    prim("Sphere", [0, 1.05, 0], [2.6, 2.1, 2.6], "#43A047", seg=20),
    prim("Sphere", [0, 0.45, 0], [2.9, 0.9, 2.9], "#2E7D32", seg=20),
    prim("Sphere", [0.5, 1.5, 1.1], [0.42, 0.55, 0.3], "#FAFAFA", seg=10),
    prim("Sphere", [-0.5, 1.5, 1.1], [0.42, 0.55, 0.3], "#FAFAFA", seg=10),
    prim("Sphere", [0.5, 1.45, 1.25], [0.2, 0.3, 0.12], "#1B1B1B", seg=8),
    prim("Sphere", [-0.5, 1.45, 1.25], [0.2, 0.3, 0.12], "#1B1B1B", seg=8),
    prim("Box", [0, 0.95, 1.22], [0.8, 0.12, 0.1], "#1B5E20")])
mesh("SlimeBossCrown", [prim("Cylinder", [0, 0.15, 0], [1.0, 0.3, 1.0], "#FFC107", seg=12)] +
     [prim("Cone", [math.sin(a) * 0.42, 0.45, math.cos(a) * 0.42], [0.25, 0.4, 0.25], "#FFB300", seg=6)
      for a in [k * math.pi * 2 / 5 for k in range(5)]] +
     [prim("Sphere", [0, 0.2, 0.5], [0.18, 0.18, 0.1], "#E53935", seg=8)])
mesh("SlimeBossShot", [prim("Sphere", [0, 0, 0], [0.55, 0.55, 0.55], "#7CB342", seg=10),
                       prim("Sphere", [0, 0.1, 0.12], [0.3, 0.3, 0.3], "#C5E1A5", seg=8)])

write("controllers/SlimeBoss", {"type": "AnimatorController", "parameters": [
    {"name": p, "type": "Trigger"} for p in ["Wakeup", "Idle", "Jump", "Attack", "Tired", "Hurt", "Dead"]],
    "layers": [{"name": "Base", "weight": 1, "defaultState": "Sleep", "states": [
        state("Sleep", 3.0, loop=True, curves=[curve("Body", "localScale", [(0, [1.05, 0.85, 1.05]), (1.5, [1.1, 0.8, 1.1]), (3, [1.05, 0.85, 1.05])])]),
        # Waking: a shiver, a stretch and a shake, and the fight is on.
        state("Wakeup", 1.2, curves=[curve("Body", "localScale", [(0, [1.05, 0.85, 1.05]), (0.3, [0.95, 1.15, 0.95]), (0.5, [1.1, 0.9, 1.1]),
                                                                  (0.8, [0.9, 1.25, 0.9]), (1.2, [1, 1, 1])]),
                                     curve("Body/Crown", "localEulerAngles", [(0, [0, 0, 25]), (0.6, [0, 0, -10]), (1.2, [0, 0, 0])])],
              events=[event(1.18, "Event1")]),
        state("Idle", 1.0, loop=True, curves=[curve("Body", "localScale", [(0, [1, 1, 1]), (0.5, [1.06, 0.94, 1.06]), (1, [1, 1, 1])])]),
        # A hop: a deep squash (the wind-up), up high, and the landing calls the stomp.
        state("Jump", 1.5, curves=[curve("Body", "localScale", [(0, [1, 1, 1]), (0.2, [1.35, 0.6, 1.35]), (0.35, [0.8, 1.3, 0.8]),
                                                                (1.1, [0.9, 1.15, 0.9]), (1.2, [1.4, 0.6, 1.4]), (1.5, [1, 1, 1])]),
                                   curve("Body", "localPosition", [(0, [0, 0, 0]), (0.2, [0, 0, 0]), (0.65, [0, 3.2, 0]), (1.2, [0, 0, 0])])],
              events=[event(1.2, "Event2")]),
        # The volley: it swells, and bursts its shots out all round.
        state("Attack", 2.0, curves=[curve("Body", "localScale", [(0, [1, 1, 1]), (0.6, [1.3, 1.3, 1.3]), (0.7, [0.85, 0.85, 0.85]),
                                                                  (1.0, [1, 1, 1])])],
              events=[event(0.7, "Event3")]),
        # Tired: slumped flat, rocking slowly, its crown askew.
        state("Tired", 1.6, loop=True, curves=[curve("Body", "localScale", [(0, [1.3, 0.6, 1.3]), (0.8, [1.35, 0.55, 1.35]), (1.6, [1.3, 0.6, 1.3])]),
                                               curve("Body", "localEulerAngles", [(0, [0, 0, 6]), (0.8, [0, 0, -6]), (1.6, [0, 0, 6])]),
                                               curve("Body/Crown", "localEulerAngles", [(0, [0, 0, 30]), (1.6, [0, 0, 30])])]),
        state("Dead", 1.0, curves=[curve("Body", "localScale", [(0, [1, 1, 1]), (0.4, [1.5, 0.4, 1.5]), (1.0, [1.8, 0.05, 1.8])])],
              events=[event(0.98, "Event4")])],
        "anyStateTransitions": [any_to("Wakeup", "Wakeup"), any_to("Jump", "Jump"), any_to("Attack", "Attack"),
                                any_to("Tired", "Tired"), any_to("Idle", "Idle"), any_to("Dead", "Dead")],
        "transitions": [{"from": "Jump", "to": "Idle", "hasExitTime": True, "exitTime": 1}]},
        flinch_layer("Body/Crown")]})

RING = 8
slime_children = [
    {"id": "marker", "name": "Landing Marker", "position": [0, 0.02, 0], "scale": [0, 0, 0], "components": [renderer("LandingMarker")]},
    {"id": "shootPoints", "name": "Shoot Points", "children": [
        {"id": "sp%d" % k, "name": "Shoot Point %d" % (k + 1),
         "position": [round(math.sin(k * 2 * math.pi / RING) * 1.6, 3), 0.9, round(math.cos(k * 2 * math.pi / RING) * 1.6, 3)]}
        for k in range(RING)]},
    {"id": "pool", "name": "Projectiles", "children": [
        projectile("shot%d" % k, "Slime Boss Projectile %d" % (k + 1),
                   [round(math.sin(k * 2 * math.pi / RING) * 1.6, 3), 0.9, round(math.cos(k * 2 * math.pi / RING) * 1.6, 3)],
                   k * 360 / RING, 10, "SlimeBossShot", "pool", "sp%d" % k, 0.35) for k in range(RING)]}]
boss_prefab("SlimeBossEnemy", "Slime Boss",
            {"type": "SphereCollider", "radius": 1.3, "center": [0, 1.3, 0]},
            {"type": "RigidBody", "mass": 12, "drag": 0.5, "useGravity": False, "constraints": ["FreezeRotationX", "FreezeRotationZ", "FreezePositionY"]},
            {"bossName": "Slime Mother", "hp": 140, "damage": 15, "speed": 6, "knockbackReaction": 0.2,
             "projectiles": [ref("shot%d" % k) for k in range(RING)], "patternCounterLimit": 2.0, "tiredTime": 3.5,
             "jumpChargeLimit": 1.2, "sleepPs": ref("sleepFx"), "stompFeel": ref("stompFeel"), "indicator": ref("marker")},
            [{"id": "body", "name": "Body", "components": [renderer("SlimeBossBody")], "children": [
                {"id": "crown", "name": "Crown", "position": [0, 2.05, 0], "components": [renderer("SlimeBossCrown")]}]}],
            "SlimeBoss", ["Idle", "JumpAttack", "ProjectileAttack", "DieFeel"],
            weapon_box([0, 0.6, 0], None, 15, sphere=2.4), 9.0, slime_children, 2.2)

# The knight boss: an armoured knight of the sands with a great sword.
mesh("KnightBossBody", [
    prim("Box", [0, 0.55, 0], [0.7, 1.1, 0.6], "#5D4037"),
    prim("Box", [0, 1.55, 0], [1.3, 1.1, 0.8], "#B0BEC5"),
    prim("Box", [0, 1.55, 0.41], [0.9, 0.8, 0.04], "#FFB300"),
    prim("Sphere", [0.78, 2.05, 0], [0.55, 0.45, 0.6], "#90A4AE", seg=10),
    prim("Sphere", [-0.78, 2.05, 0], [0.55, 0.45, 0.6], "#90A4AE", seg=10),
    prim("Box", [0, 2.55, 0], [0.75, 0.75, 0.75], "#CFD8DC"),
    prim("Box", [0, 2.6, 0.38], [0.55, 0.08, 0.04], "#263238"),
    prim("Cone", [0, 3.15, 0], [0.3, 0.5, 0.3], "#E53935", seg=8)])
mesh("KnightBossSword", [prim("Box", [0, 0, 0], [0.5, 0.12, 0.12], "#FFB300"),
                         prim("Box", [0, -0.3, 0], [0.12, 0.5, 0.12], "#5D4037"),
                         prim("Box", [0, 1.1, 0], [0.22, 2.1, 0.06], "#ECEFF1"),
                         prim("Cone", [0, 2.25, 0], [0.22, 0.25, 0.06], "#ECEFF1", seg=4)])
mesh("KnightBossShield", [prim("Box", [0, 0, 0], [0.12, 1.2, 0.9], "#1565C0"), prim("Box", [0.07, 0, 0], [0.04, 0.7, 0.2], "#FFB300"),
                          prim("Box", [0.07, 0, 0], [0.04, 0.2, 0.6], "#FFB300")])
write("controllers/KnightBoss", {"type": "AnimatorController", "parameters": [
    {"name": p, "type": "Trigger"} for p in ["Wakeup", "Idle", "Jump", "Attack", "Tired", "Hurt", "Dead"]],
    "layers": [{"name": "Base", "weight": 1, "defaultState": "Sleep", "states": [
        # Asleep: kneeling, head bowed, leaning on the sword.
        state("Sleep", 3.0, loop=True, curves=[curve("Body", "localPosition", [(0, [0, -0.5, 0]), (3, [0, -0.5, 0])]),
                                               curve("Body", "localEulerAngles", [(0, [20, 0, 0]), (1.5, [24, 0, 0]), (3, [20, 0, 0])])]),
        state("Wakeup", 1.4, curves=[curve("Body", "localPosition", [(0, [0, -0.5, 0]), (0.8, [0, 0, 0])]),
                                     curve("Body", "localEulerAngles", [(0, [20, 0, 0]), (0.8, [-8, 0, 0]), (1.4, [0, 0, 0])]),
                                     curve("Body/Sword Arm", "localEulerAngles", [(0, [0, 0, 0]), (0.9, [-160, 0, 0]), (1.4, [0, 0, 0])])],
              events=[event(1.38, "Event1")]),
        state("Idle", 1.2, loop=True, curves=[curve("Body", "localPosition", [(0, [0, 0, 0]), (0.6, [0, -0.06, 0]), (1.2, [0, 0, 0])])]),
        # The leap: a long crouch with the sword raised (the wind-up), then the code lifts the
        # model 7 up and lets it fall; the landing strikes the ground.
        state("Jump", 2.6, curves=[curve("Body", "localPosition", [(0, [0, 0, 0]), (0.6, [0, -0.55, 0]), (0.8, [0, 0.2, 0]), (2.5, [0, 0, 0]),
                                                                   (2.6, [0, -0.4, 0])]),
                                   curve("Body/Sword Arm", "localEulerAngles", [(0, [0, 0, 0]), (0.6, [-170, 0, 0]), (2.3, [-170, 0, 0]),
                                                                                 (2.6, [-20, 0, 0])])],
              events=[event(2.58, "Event2")]),
        # The spin: sword out level, then the whole knight whirls across the arena.
        state("Attack", 1.0, curves=[curve("Body/Sword Arm", "localEulerAngles", [(0, [0, 0, 0]), (0.4, [-90, 0, -90])]),
                                     curve("Body/Shield Arm", "localEulerAngles", [(0, [0, 0, 0]), (0.4, [0, 0, 80])])],
              events=[event(0.4, "Event3")]),
        state("Spinning", 0.5, loop=True, curves=[curve("Body/Sword Arm", "localEulerAngles", [(0, [-90, 0, -90]), (0.5, [-90, 0, -90])]),
                                                  curve("Body/Shield Arm", "localEulerAngles", [(0, [0, 0, 80]), (0.5, [0, 0, 80])])]),
        # Tired: down on one knee, panting, sword in the sand.
        state("Tired", 1.2, loop=True, curves=[curve("Body", "localPosition", [(0, [0, -0.6, 0]), (0.6, [0, -0.7, 0]), (1.2, [0, -0.6, 0])]),
                                               curve("Body", "localEulerAngles", [(0, [28, 0, 0]), (0.6, [34, 0, 0]), (1.2, [28, 0, 0])]),
                                               curve("Body/Sword Arm", "localEulerAngles", [(0, [40, 0, 0]), (1.2, [40, 0, 0])])]),
        state("Dead", 1.2, curves=[curve("Body", "localEulerAngles", [(0, [0, 0, 0]), (0.8, [85, 0, 0]), (1.2, [90, 0, 0])]),
                                   curve("Body", "localPosition", [(0, [0, 0, 0]), (0.8, [0, -0.6, 0])])],
              events=[event(1.18, "Event4")])],
        "anyStateTransitions": [any_to("Wakeup", "Wakeup"), any_to("Jump", "Jump"), any_to("Attack", "Attack"),
                                any_to("Tired", "Tired"), any_to("Idle", "Idle"), any_to("Dead", "Dead")],
        "transitions": [{"from": "Attack", "to": "Spinning", "hasExitTime": True, "exitTime": 1},
                        {"from": "Jump", "to": "Idle", "hasExitTime": True, "exitTime": 1}]},
        flinch_layer("Body/Shield Arm")]})
boss_prefab("KnightBossEnemy", "Knight Boss",
            {"type": "CapsuleCollider", "radius": 0.9, "height": 3.2, "center": [0, 1.6, 0]},
            {"type": "RigidBody", "mass": 5, "drag": 0.6, "useGravity": False, "maxAngularVelocity": 11,
             "constraints": ["FreezeRotationX", "FreezeRotationZ", "FreezePositionY"]},
            {"bossName": "Sandstone Knight", "hp": 200, "damage": 18, "speed": 5, "knockbackReaction": 0.15,
             "patternCounterLimit": 1.8, "tiredTime": 3.5, "jumpChargeLimit": 1.0, "stompFeel": ref("stompFeel"),
             "spinPs": ref("spinFx"), "bounciness": "PhysicMaterial/Bouncy", "indicator": ref("marker")},
            [{"id": "body", "name": "Body", "components": [renderer("KnightBossBody")], "children": [
                {"id": "swordArm", "name": "Sword Arm", "position": [0.95, 1.9, 0], "children": [
                    {"id": "sword", "name": "Sword", "position": [0.1, -0.9, 0.5], "rotation": [90, 0, 0], "components": [renderer("KnightBossSword")]}]},
                {"id": "shieldArm", "name": "Shield Arm", "position": [-0.95, 1.9, 0], "children": [
                    {"id": "shield", "name": "Shield", "position": [-0.15, -0.7, 0.1], "components": [renderer("KnightBossShield")]}]}]}],
            "KnightBoss", ["Idle", "JumpAttack", "SpinAttack", "DieFeel"],
            weapon_box([0, 1.2, 0], None, 18, sphere=2.6), 10.0,
            [{"id": "marker", "name": "Landing Marker", "position": [0, 0.02, 0], "scale": [0, 0, 0], "components": [renderer("LandingMarker")]},
             {"id": "spinFx", "name": "Spin Sand", "position": [0, 0.4, 0],
              "components": [particles("#FFE0B2", 0, size=(0.3, 0.6), speed=(2, 4), radius=1.6, loop=True, rate=30, gravity=0.2, maxp=50)]}],
            3.4)

# The shroom boss: a huge rooted toadstool with two fat arms.
mesh("ShroomBossStem", [prim("Cylinder", [0, 1.2, 0], [1.8, 2.4, 1.8], "#EFEBE9", seg=16),
                        prim("Cylinder", [0, 0.2, 0], [2.4, 0.4, 2.4], "#D7CCC8", seg=16),
                        prim("Sphere", [0.45, 1.8, 0.8], [0.35, 0.45, 0.2], "#212121", seg=8),
                        prim("Sphere", [-0.45, 1.8, 0.8], [0.35, 0.45, 0.2], "#212121", seg=8),
                        prim("Box", [0, 1.2, 0.88], [0.7, 0.14, 0.08], "#4E342E")])
mesh("ShroomBossCap", [prim("Sphere", [0, 0, 0], [4.2, 2.2, 4.2], "#8E24AA", seg=20),
                       prim("Cylinder", [0, -0.35, 0], [4.0, 0.2, 4.0], "#CE93D8", seg=20)] +
     [prim("Sphere", [math.sin(a) * r, 0.55 + (0.3 if r < 1 else 0), math.cos(a) * r], [0.55, 0.3, 0.55], "#F3E5F5", seg=8)
      for a, r in [(0, 1.3), (1.6, 1.4), (3.1, 1.2), (4.5, 1.5), (5.6, 0.6), (2.4, 0.5)]])
mesh("ShroomBossArm", [prim("Capsule", [0, -0.6, 0], [0.5, 0.7, 0.5], "#D7CCC8", seg=10),
                       prim("Sphere", [0, -1.4, 0], [0.8, 0.8, 0.8], "#BCAAA4", seg=10)])
mesh("ShroomBossSpore", [prim("Sphere", [0, 0, 0], [0.5, 0.5, 0.5], "#BA68C8", seg=8),
                         prim("Sphere", [0.1, 0.12, 0.1], [0.2, 0.2, 0.2], "#E1BEE7", seg=6)])
write("controllers/ShroomBoss", {"type": "AnimatorController", "parameters": [
    {"name": "Wakeup", "type": "Trigger"}, {"name": "Attack", "type": "Trigger"}, {"name": "Spores", "type": "Trigger"},
    {"name": "Hurt", "type": "Trigger"}, {"name": "Dead", "type": "Trigger"}, {"name": "Tired", "type": "Bool"}],
    "layers": [{"name": "Base", "weight": 1, "defaultState": "Sleep", "states": [
        state("Sleep", 3.0, loop=True, curves=[curve("Cap", "localEulerAngles", [(0, [12, 0, 0]), (1.5, [15, 0, 0]), (3, [12, 0, 0])]),
                                               curve("Cap", "localPosition", [(0, [0, 2.2, 0.3]), (3, [0, 2.2, 0.3])])]),
        state("Wakeup", 1.2, curves=[curve("Cap", "localEulerAngles", [(0, [12, 0, 0]), (0.5, [-12, 0, 0]), (1.2, [0, 0, 0])]),
                                     curve("Cap", "localPosition", [(0, [0, 2.2, 0.3]), (0.5, [0, 2.9, 0]), (1.2, [0, 2.6, 0])])]),
        state("Idle", 1.4, loop=True, curves=[curve("Cap", "localPosition", [(0, [0, 2.6, 0]), (0.7, [0, 2.5, 0]), (1.4, [0, 2.6, 0])])]),
        # The slap: both arms wound back, then brought down along the marker's run.
        state("Attack", 2.0, curves=[curve("Left Arm", "localEulerAngles", [(0, [0, 0, 0]), (0.8, [-150, 0, 0]), (1.3, [-40, 0, 0]), (2.0, [0, 0, 0])]),
                                     curve("Right Arm", "localEulerAngles", [(0, [0, 0, 0]), (0.8, [-150, 0, 0]), (1.3, [-40, 0, 0]), (2.0, [0, 0, 0])]),
                                     curve("Cap", "localEulerAngles", [(0, [0, 0, 0]), (0.8, [-15, 0, 0]), (1.3, [20, 0, 0]), (2.0, [0, 0, 0])])],
              events=[event(1.3, "Event1"), event(1.5, "DamageBox", 0)]),
        # The spores: the cap puffs up and shudders out its volleys.
        state("Spores", 3.0, curves=[curve("Cap", "localScale", [(0, [1, 1, 1]), (1.8, [1.2, 1.35, 1.2]), (1.95, [0.9, 0.85, 0.9]),
                                                                 (2.3, [1.05, 1.0, 1.05]), (3.0, [1, 1, 1])])],
              events=[event(1.9, "Event2")]),
        # Resting: the cap sags to one side, the arms hang.
        state("Tired", 1.6, loop=True, curves=[curve("Cap", "localEulerAngles", [(0, [25, 0, 18]), (0.8, [28, 0, 22]), (1.6, [25, 0, 18])]),
                                               curve("Cap", "localPosition", [(0, [0, 2.1, 0.3]), (1.6, [0, 2.1, 0.3])]),
                                               curve("Left Arm", "localEulerAngles", [(0, [20, 0, 25]), (1.6, [20, 0, 25])]),
                                               curve("Right Arm", "localEulerAngles", [(0, [20, 0, -25]), (1.6, [20, 0, -25])])]),
        state("Dead", 1.4, curves=[curve("Cap", "localEulerAngles", [(0, [0, 0, 0]), (1.0, [70, 0, 30])]),
                                   curve("Cap", "localPosition", [(0, [0, 2.6, 0]), (1.0, [0, 1.0, 1.0])])],
              events=[event(1.38, "Event3")])],
        "anyStateTransitions": [any_to("Wakeup", "Wakeup"), any_to("Attack", "Attack"), any_to("Spores", "Spores"),
                                any_to("Dead", "Dead")],
        "transitions": [{"from": "Wakeup", "to": "Idle", "hasExitTime": True, "exitTime": 1},
                        {"from": "Attack", "to": "Idle", "hasExitTime": True, "exitTime": 1},
                        {"from": "Spores", "to": "Idle", "hasExitTime": True, "exitTime": 1},
                        {"from": "Idle", "to": "Tired", "conditions": [{"parameter": "Tired", "mode": "If"}]},
                        {"from": "Tired", "to": "Idle", "conditions": [{"parameter": "Tired", "mode": "IfNot"}]}]},
        flinch_layer("Stem")]})

FAN = [-25, 0, 25]
SPORES = 21
boss_prefab("ShroomBossEnemy", "Shroom Boss",
            {"type": "CapsuleCollider", "radius": 1.2, "height": 3.6, "center": [0, 1.8, 0]},
            {"type": "RigidBody", "mass": 40, "drag": 2, "useGravity": False,
             "constraints": ["FreezeRotationX", "FreezeRotationZ", "FreezePositionX", "FreezePositionY", "FreezePositionZ"]},
            {"bossName": "Rotcap", "hp": 170, "damage": 16, "speed": 0, "knockbackReaction": 0.05,
             "sleepPs": ref("sleepFx"), "stompFeel": ref("stompFeel"), "projectileDirsParent": ref("fan"),
             "projectilesParent": ref("spores"), "circle": ref("circle"), "tiredTime": 4.0, "timeBetweenAttacks": 1.2,
             "attacksToTire": 3},
            [{"id": "stem", "name": "Stem", "components": [renderer("ShroomBossStem")]},
             {"id": "cap", "name": "Cap", "position": [0, 2.6, 0], "components": [renderer("ShroomBossCap")]},
             {"id": "armL", "name": "Left Arm", "position": [-1.1, 2.0, 0.3], "components": [renderer("ShroomBossArm")]},
             {"id": "armR", "name": "Right Arm", "position": [1.1, 2.0, 0.3], "components": [renderer("ShroomBossArm")]}],
            "ShroomBoss", ["SlapAttackAction", "SporeAttackAction", "DieFeel", None],
            weapon_box([0, 1, 6.5], [3, 2, 8], 16), 11.0,
            # The slap's marker runs out along the ground from 4 to 10 in front of the boss.
            [{"id": "slap", "name": "Slap Reach", "scale": [0.4, 1, 0.4], "children": [
                {"id": "circle", "name": "Slap Circle", "position": [0, 0.1, 10], "scale": [2.5, 1, 2.5], "components": [renderer("SlapCircle")]}]},
             {"id": "mouth", "name": "Spore Mouth", "position": [0, 2.4, 1.4]},
             {"id": "fan", "name": "Spore Fan", "position": [0, 2.4, 1.4], "rotation": [0, 45, 0], "children": [
                 {"id": "dir%d" % k, "name": "Direction %d" % (k + 1), "rotation": [0, yaw, 0]} for k, yaw in enumerate(FAN)]},
             {"id": "spores", "name": "Spores", "children": [
                 projectile("spore%d" % k, "Shroom Boss Projectile %d" % (k + 1), [0, 2.4, 1.4], 0, 8, "ShroomBossSpore",
                            "spores", "mouth", 0.3) for k in range(SPORES)]}],
            3.8, lifebar=True)


# ---------------------------------------------------------------- challenge pieces

write("prefabs/ArenaWall", {"type": "Prefab", "root": {"id": "wall", "name": "Arena Wall", "components": [
    {"type": "BoxCollider", "size": [1, 1, 1], "center": [0, 0.5, 0]}, renderer("ArenaWall")]}})

write("prefabs/ChallengeDoor", {"type": "Prefab", "root": {"id": "gate", "name": "Challenge Door", "children": [
    {"id": "postL", "name": "Post Left", "position": [-0.25, 0, 0], "components": [{"type": "BoxCollider", "size": [0.5, 2.6, 0.6], "center": [0, 1.3, 0]}, renderer("DoorPost")]},
    {"id": "postR", "name": "Post Right", "position": [3.25, 0, 0], "components": [{"type": "BoxCollider", "size": [0.5, 2.6, 0.6], "center": [0, 1.3, 0]}, renderer("DoorPost")]},
    # One leaf hinged at the left post; it swings a quarter turn open.
    {"id": "leaf", "name": "Leaf", "components": [
        {"type": "BoxCollider", "size": [3.0, 2.2, 0.3], "center": [1.5, 1.1, 0]}, renderer("ChallengeDoor"),
        {"type": "Door", "centerPoint": {"ref": "centre"}}]},
    {"id": "centre", "name": "Door Centre", "position": [1.5, 0, 0]}]}})

write("prefabs/PressurePlate", {"type": "Prefab", "root": {"id": "spot", "name": "Pressure Plate", "components": [
    trigger_body(), {"type": "BoxCollider", "isTrigger": True, "size": [1.4, 1.2, 1.4], "center": [0, 0.6, 0]},
    {"type": "ReachSpot", "plate": {"ref": "plate"}, "col": {"ref": "spot"}}], "children": [
    {"id": "base", "name": "Plate Base", "components": [renderer("PlateBase")]},
    {"id": "plate", "name": "Plate", "components": [renderer("Plate")]},
    {"id": "glow", "name": "Plate Glow", "position": [0, 0.4, 0], "components": [
        particles("#FFE082", 0, size=(0.1, 0.2), speed=(0.5, 1), radius=0.6, loop=True, rate=6, gravity=-0.1, maxp=12, play=True)]}]}})


# ---------------------------------------------------------------- arenas
# Each arena is one prefab placed at its room's point (interiors) or its spot on a land; the
# scene roots "Bosses" and "Challenges" hold the instances.


def wall(i, x0, x1, z, height=1.6, thick=0.6, along_x=True, name=None):
    """A wall from x0 to x1 at z (or, along z, from x0 to x1 at x = z)."""
    length = abs(x1 - x0)
    mid = (x0 + x1) / 2
    pos = [mid, 0, z] if along_x else [z, 0, mid]
    return {"id": i, "name": name or "Wall", "prefab": "prefabs/ArenaWall", "position": pos,
            "rotation": [0, 0 if along_x else 90, 0], "scale": [length, height, thick]}


def trap(i, name, prefab, kind, pos, rot=0, **fields):
    f = {"active": False, "startDelay": 0.5}
    f.update(fields)
    return {"id": i, "name": name, "prefab": "prefabs/" + prefab, "position": pos, "rotation": [0, rot, 0],
            "overrides": [{"component": kind, "fields": f}]}


def listener(target, component, method, arg=None):
    l = {"target": ref(target), "component": component, "method": method}
    if arg is not None:
        l["arg"] = arg
    return l


def switch_traps(traps, method):
    return [listener(i, kind, method) for i, kind in traps]


def area(i, name, center, size, enter, exit_=None):
    return {"id": i, "name": name, "position": center, "components": [
        trigger_body(), {"type": "BoxCollider", "isTrigger": True, "size": size},
        {"type": "TrapTrigger", "onPlayerEnter": enter, "onPlayerExit": exit_ or []}]}


def boss_arena(file, name, boss_prefab, boss_kind, boss_at, traps, comment):
    trap_objs = [t for t, _ in traps]
    trap_ids = [(t["id"], kind) for t, kind in traps]
    children = [
        {"id": "boss", "prefab": "prefabs/" + boss_prefab, "position": boss_at, "rotation": [0, 180, 0]},
        # The arena proper is z -12 .. 19 of the room: a wall with a gap leaves the way in and out.
        wall("laneWallW", -20, -2.5, -12, name="Lane Wall West"),
        wall("laneWallE", 2.5, 20, -12, name="Lane Wall East"),
        area("fightArea", "Fight Area", [0, 1.5, 3.5], [39, 3, 31],
             [listener("boss/enemy", boss_kind, "Spawn")] + switch_traps(trap_ids, "ActivateTrap"),
             switch_traps(trap_ids, "DesactivateTrap")),
    ] + trap_objs
    write("prefabs/" + file, {"type": "Prefab", "root": {"id": "arena", "name": name, "comment": comment, "children": children}})


boss_arena("SlimeBurrowArena", "Slime Burrow Arena", "SlimeBoss", "SlimeBossEnemy", [0, 0, 6],
           [(trap("spikesW", "Burrow Spikes West", "Spikes", "Spikes", [-9, 0, -6]), "Spikes"),
            (trap("spikesE", "Burrow Spikes East", "Spikes", "Spikes", [9, 0, -6]), "Spikes"),
            (trap("spikesN", "Burrow Spikes Back", "Spikes", "Spikes", [0, 0, 17]), "Spikes")],
           "The slime boss sleeps in the middle of the burrow; the hero walking in wakes the spikes along the sides.")
boss_arena("RottingCellarArena", "Rotting Cellar Arena", "ShroomBoss", "ShroomBossEnemy", [0, 0, 9],
           [(trap("throwerW", "Cellar Thrower West", "ProjectileThrower", "ProjectileThrower", [-19, 0, -8], 90, fireRate=2.0), "ProjectileThrower"),
            (trap("throwerE", "Cellar Thrower East", "ProjectileThrower", "ProjectileThrower", [19, 0, -4], -90, fireRate=2.0), "ProjectileThrower")],
           "The shroom boss is rooted at the back of the cellar; two throwers fire across the way in.")
boss_arena("SandstoneVaultArena", "Sandstone Vault Arena", "KnightBoss", "KnightBossEnemy", [0, 0, 6],
           [(trap("spikesW", "Vault Spikes West", "Spikes", "Spikes", [-12, 0, -5]), "Spikes"),
            (trap("spikesE", "Vault Spikes East", "Spikes", "Spikes", [12, 0, -5]), "Spikes"),
            (trap("thrower", "Vault Thrower", "ProjectileThrower", "ProjectileThrower", [-19, 0, 12], 90, fireRate=2.5), "ProjectileThrower")],
           "The knight boss kneels in the vault; its walls throw back his spin, spikes guard the corners by the way in and a thrower fires across the back.")


def foe(i, name, prefab, kind, pos, **fields):
    f = {"aliveOnStart": False}
    f.update(fields)
    return {"id": i, "name": name, "prefab": "prefabs/" + prefab, "position": pos, "rotation": [0, 180, 0],
            "overrides": [{"component": kind, "fields": f}]}


def door(i, name, left_x, z, rot=0):
    return {"id": i, "name": name, "prefab": "prefabs/ChallengeDoor", "position": [left_x, 0, z], "rotation": [0, rot, 0]}


def counter(i, name, pos):
    return {"id": i, "name": name, "position": pos, "rect": {"sizeDelta": [3, 1]}, "components": [
        {"type": "Canvas", "renderMode": "WorldSpace"},
        {"type": "Text", "text": "", "fontSize": 1, "fontStyle": "Bold", "alignment": "MiddleCenter", "color": "#FFD54F",
         "raycastTarget": False, "horizontalOverflow": "Overflow", "verticalOverflow": "Overflow"}]}


def challenge(file, name, title, replayable, start_at, start_size, steps, doors, extra, comment, fire_at):
    finished = [listener("start", "Challenge", "FinishedChallenge")]
    step_data = []
    for st in steps:
        d = {"completed": finished, "door": ref(st["door"] + "/leaf")}
        if "enemies" in st:
            d["enemies"] = [ref(e) for e in st["enemies"]]
            d["enemyCountText"] = ref(st["count"])
        if "plate" in st:
            d["reachSpot"] = ref(st["plate"] + "/spot")
        if "traps" in st:
            d["traps"] = [{"ref": t, "component": k} for t, k in st["traps"]]
        step_data.append(d)
    start = {"id": "start", "name": title, "position": start_at, "components": [
        trigger_body(), {"type": "BoxCollider", "isTrigger": True, "size": start_size},
        {"type": "Challenge", "name": title, "replayable": replayable, "challengeAreaCol": ref("start"),
         "particles": [ref("fire")], "steps": step_data,
         "onReset": [listener(d + "/leaf", "Door", "Close") for d in doors]}],
        "children": [{"id": "banner", "name": "Start Banner", "position": [0, -1, 0], "components": [renderer("ChallengeBanner")]}]}
    fire = {"id": "fire", "name": "Challenge Fire", "position": fire_at, "components": [
        particles("#FF7043", 0, size=(0.2, 0.4), speed=(1, 2), radius=0.4, loop=True, rate=14, gravity=-0.2, maxp=30)]}
    write("prefabs/" + file, {"type": "Prefab", "root": {"id": "arena", "name": name, "comment": comment,
                                                          "children": [start, fire] + extra}})


# The Sparring Ring on the first island: a pit for a wave of three, then a lane of traps to a
# plate, each opening the next door. Walking out past the far door makes it ready again.
RING_TRAPS = [("ringSpikes", "Spikes"), ("ringBar", "Pendorch")]
challenge("SparringRing", "Sparring Ring", "Sparring Ring", True, [6, 1, -3.5], [2.5, 2, 3],
          [{"enemies": ["ringSlime1", "ringSlime2", "ringSkeleton"], "count": "ringCount", "door": "ringDoor1"},
           {"plate": "ringPlate", "traps": RING_TRAPS, "door": "ringDoor2"}],
          ["ringDoor1", "ringDoor2"],
          [wall("ringS", -8, 8, -8, height=1.2, name="Ring Wall South"),
           wall("ringW", -8, 8, -8, height=1.2, along_x=False, name="Ring Wall West"),
           wall("ringN1", -8, -6.25, 8, height=1.2, name="Ring Wall North"),
           wall("ringN2", -2.75, 8, 8, height=1.2, name="Ring Wall North"),
           wall("ringE1", -8, -5, 8, height=1.2, along_x=False, name="Ring Wall East"),
           wall("ringE2", -2, 8, 8, height=1.2, along_x=False, name="Ring Wall East"),
           wall("ringMid1", -8, -2.25, 0, height=1.2, name="Ring Middle Wall"),
           wall("ringMid2", 1.25, 8, 0, height=1.2, name="Ring Middle Wall"),
           door("ringDoor1", "Ring Door 1", -2, 0),
           door("ringDoor2", "Ring Door 2", -6, 8),
           counter("ringCount", "Ring Count", [-0.5, 3.1, -0.4]),
           foe("ringSlime1", "Ring Slime 1", "Slime", "SlimeEnemy", [-5, 0, -5]),
           foe("ringSlime2", "Ring Slime 2", "Slime", "SlimeEnemy", [-2, 0, -6]),
           foe("ringSkeleton", "Ring Skeleton", "Skeleton", "SkeletonEnemy", [-5, 0, -2]),
           trap("ringSpikes", "Ring Spikes", "Spikes", "Spikes", [2.5, 0, 2.5]),
           trap("ringBar", "Ring Rotating Bar", "Pendorch", "Pendorch", [-4, 0, 3.5]),
           {"id": "ringPlate", "prefab": "prefabs/PressurePlate", "name": "Ring Plate", "position": [5.5, 0, 5.5]},
           area("ringReset", "Ring Way Out", [-4.5, 1, 10], [4, 2, 2], [listener("start", "Challenge", "ResetChallenge")])],
          "The replayable challenge of the first island: a wave in the pit, then the trap lane to the plate.",
          [0, 0.2, -4])

# The Frozen Keep: one run only. A hall of three skeletons, then a hall of traps to the plate;
# the second door is the way back into the first hall.
KEEP_TRAPS = [("keepSpikes", "Spikes"), ("keepBarW", "Pendorch"), ("keepBarE", "Pendorch"),
              ("keepThrower", "ProjectileThrower")]
challenge("FrozenKeepTrial", "Frozen Keep Trial", "Frozen Keep Trial", False, [0, 1, -10], [6, 2, 2],
          [{"enemies": ["keepSkeleton1", "keepSkeleton2", "keepSkeleton3"], "count": "keepCount", "door": "keepDoor1"},
           {"plate": "keepPlate", "traps": KEEP_TRAPS, "door": "keepDoor2"}],
          ["keepDoor1", "keepDoor2"],
          [wall("keepWall1", -20, -13.75, 4, height=2.4, name="Keep Wall"),
           wall("keepWall2", -10.25, -1.75, 4, height=2.4, name="Keep Wall"),
           wall("keepWall3", 1.75, 20, 4, height=2.4, name="Keep Wall"),
           door("keepDoor1", "Keep Door 1", -1.5, 4),
           door("keepDoor2", "Keep Door 2", -13.5, 4),
           counter("keepCount", "Keep Count", [0, 3.2, 3.6]),
           foe("keepSkeleton1", "Keep Skeleton 1", "Skeleton", "SkeletonEnemy", [-6, 0, -2]),
           foe("keepSkeleton2", "Keep Skeleton 2", "Skeleton", "SkeletonEnemy", [0, 0, -1]),
           foe("keepSkeleton3", "Keep Skeleton 3", "Skeleton", "SkeletonEnemy", [6, 0, -2]),
           trap("keepSpikes", "Keep Spikes", "Spikes", "Spikes", [0, 0, 9]),
           trap("keepBarW", "Keep Bar West", "Pendorch", "Pendorch", [-5, 0, 13]),
           trap("keepBarE", "Keep Bar East", "Pendorch", "Pendorch", [5, 0, 13]),
           trap("keepThrower", "Keep Thrower", "ProjectileThrower", "ProjectileThrower", [19, 0, 11], -90, fireRate=1.5),
           {"id": "keepPlate", "prefab": "prefabs/PressurePlate", "name": "Keep Plate", "position": [0, 0, 17]}],
          "The one-time challenge of the Frozen Keep: a hall of skeletons, then a hall of traps to the plate.",
          [0, 0.2, -12])

print("boss and challenge content written")
