#!/usr/bin/env python3
"""Seeds tests/fuzz/corpus/ from the game's assets and the test fixtures. Regression inputs that a fuzzer
found live beside the seeds as crash-*, timeout-* or oom-* files and are kept when this runs again."""

import glob
import os
import shutil
import sqlite3
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
CORPUS = os.path.join(HERE, "corpus")
FILE_MARKER = b"\n@@file "


def files(*patterns):
    found = []
    for pattern in patterns:
        found += sorted(glob.glob(os.path.join(ROOT, pattern)))
    return found


def seed(harness, name, data):
    folder = os.path.join(CORPUS, harness)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as out:
        out.write(data)


def seed_files(harness, paths):
    for path in paths:
        rel = os.path.relpath(path, ROOT).replace("/", "_")
        with open(path, "rb") as f:
            seed(harness, "seed-" + rel, f.read())


def bundle(first, others):
    """One input of several files: the first file's bytes, then each other file after its marker line."""
    data = open(first, "rb").read()
    for name, path in others:
        data += FILE_MARKER + name.encode() + b"\n" + open(path, "rb").read()
    return data


def store(rows, application_id=0x57786C6F, version=1):
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "store.sqlite")
        db = sqlite3.connect(path)
        db.execute("PRAGMA application_id = %d" % application_id)
        db.execute("PRAGMA user_version = %d" % version)
        db.execute("CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK (type IN "
                   "('bool', 'int', 'float', 'double', 'string')), value) WITHOUT ROWID")
        db.executemany("INSERT INTO entries VALUES (?, ?, ?)", rows)
        db.commit()
        db.close()
        return open(path, "rb").read()


def main():
    for folder in glob.glob(os.path.join(CORPUS, "*")):
        for path in glob.glob(os.path.join(folder, "seed-*")):
            os.remove(path)

    plists = files("Resources/images/*.plist", "Resources/particle/*.plist", "tests/fixtures/*/*.plist",
                   "tests/fixtures/formats/*/*.plist")
    seed_files("plist", plists)
    seed_files("sprite_sheet", files("Resources/images/*.plist", "tests/fixtures/formats/sheets/*.plist",
                                     "tests/fixtures/draw/*.plist"))
    maps = files("Resources/data/stage_0*.tmx", "tests/fixtures/formats/tmx/*.tmx",
                 "tests/fixtures/stages/maps/*.tmx", "tests/fixtures/geometry/*.tmx")
    seed_files("tmx_memory", maps)
    tmx = os.path.join(ROOT, "tests/fixtures/formats/tmx")
    beside = [(n, os.path.join(tmx, n)) for n in ("props.tsx", "ball.tx", "tiles.png", "props.png")]
    for name in ("stage.tmx", "stage_resaved.tmx", "stage_resaved_embedded.tmx"):
        seed("tmx_files", "seed-" + name, bundle(os.path.join(tmx, name), beside))
    seed("tmx_files", "seed-stage_01.tmx", open(os.path.join(ROOT, "Resources/data/stage_01.tmx"), "rb").read())
    seed_files("bmfont", files("Resources/fonts/*.fnt", "tests/fixtures/text/*.fnt",
                               "tests/fixtures/formats/fonts/*.fnt"))
    seed_files("particle", files("Resources/particle/*.plist", "tests/fixtures/particles/*.plist",
                                 "tests/fixtures/formats/particles/*.plist"))
    seed_files("png", files("tests/fixtures/render/*.png", "tests/fixtures/draw/*.png",
                            "Resources/particle/*.png", "tests/fixtures/formats/tmx/tiles.png"))
    seed("user_default", "seed-progress.sqlite",
         store([("clearedStage", "int", 12), ("sound", "bool", 1), ("volume", "float", 0.75),
                ("bestTime_3", "double", 12.5), ("name", "string", "player"),
                ("huge", "int", 1 << 40), ("tiny", "double", -1e300), ("text_int", "int", "12abc")]))
    seed("user_default", "seed-empty.sqlite", store([]))
    seed("user_default", "seed-foreign.sqlite", store([("a", "int", 1)], application_id=1))
    seed("script", "seed-road.txt",
         b"# stage 1 from the title\n30 down 84 171\n32 up 84 171\n100 down 36 396\n102 up 36 396\n"
         b"200 down 160 300\n205 move 170.5 310.25\n240 up 170.5 310.25\n300 background\n"
         b"320 foreground\n400 screenshot clear.png\n")
    seed("script", "seed-two-fingers.txt", b"10 down 10 10\n10 down 300 500\n11 move 12 12\n40 up 12 12\n"
                                            b"41 up 300 500\n")


if __name__ == "__main__":
    main()
