#!/usr/bin/env python3
"""Writes Resources/data/stage_NN.tmx from the stage descriptions in stages.py.

The map property "solution" is a winning touch point "x,y" (window units, origin lower left) found by
wexolo-solve; solutions.json keeps them. `--solutions FILE` takes them from the solver's JSON output
first (stages it does not name keep their recorded solution).
"""

import argparse
import json
import os

from stages import STAGES

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
SOLUTIONS = os.path.join(HERE, "solutions.json")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--solutions", help="the JSON that wexolo-solve --json wrote")
    parser.add_argument("--out", default=os.path.join(ROOT, "Resources", "data"), help="where the maps go")
    args = parser.parse_args()

    solutions = {}
    if os.path.exists(SOLUTIONS):
        with open(SOLUTIONS) as f:
            solutions = json.load(f)
    if args.solutions:
        with open(args.solutions) as f:
            for entry in json.load(f)["stages"]:
                if entry["solution"] is not None:
                    x, y = entry["solution"]
                    solutions[f"{entry['stage']:02d}"] = f"{x:g},{y:g}"
        with open(SOLUTIONS, "w") as f:
            json.dump(dict(sorted(solutions.items())), f, indent=1)
            f.write("\n")

    os.makedirs(args.out, exist_ok=True)
    for s in STAGES:
        key = f"{s.number:02d}"
        if key in solutions:
            s.map.properties["solution"] = solutions[key]
        with open(os.path.join(args.out, f"stage_{key}.tmx"), "w") as f:
            f.write(s.map.xml())


if __name__ == "__main__":
    main()
