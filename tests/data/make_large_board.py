#!/usr/bin/env python3
"""Writes levels/large_board.json: the largest test layout (60 planks, 60 holes, 40 screws).

Twenty planks are held by two screws each; forty more lie over them, each with a marker on an empty
hole, so they fall through holes and the trigger area as soon as play starts.
"""
import json
import os

planks, holes, screws = [], [], []
for i in range(20):
    col, row = i % 4, i // 4
    x, y = -1.8 + col * 1.2, 3.4 - row * 1.4
    pid = f"held{i}"
    planks.append({"id": pid, "position": [x, y], "size": [1.0, 0.5], "markers": [[-0.35, 0], [0.35, 0]]})
    for k, dx in enumerate((-0.35, 0.35)):
        hid = f"h{i}_{k}"
        holes.append({"id": hid, "position": [round(x + dx, 2), y], "pins": [pid]})
        screws.append({"id": f"s{i}_{k}", "hole": hid})
for i in range(40):
    col, row = i % 5, i // 5
    x, y = -2.0 + col * 1.0, 3.0 - row * 0.8
    planks.append({"id": f"loose{i}", "position": [x, y], "rotation": 35 if i % 2 else -35,
                   "size": [1.6, 0.4], "markers": [[0, 0]]})
    if i < 20:
        holes.append({"id": f"e{i}", "position": [x, y]})
layout = {"levelTime": 600, "planks": planks, "holes": holes, "screws": screws}
out = os.path.join(os.path.dirname(__file__), "levels", "large_board.json")
with open(out, "w") as f:
    json.dump(layout, f, indent=1)
    f.write("\n")
