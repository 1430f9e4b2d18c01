#!/usr/bin/env python3
"""Writes the seed inputs of the CSV and archive fuzz targets into fuzz/corpus/.

Each seed starts with one control byte that the target reads first (the CSV target: the size of
the pieces the text is streamed in; the archive target: the kind imported, 0 all, 1 courses,
2 notes, 3 bookmarks, 4 pinned verses). The archives are made as the program writes them
(entries stored, UTF-8 JSON with ", " and ": "), plus a few that a careless hand would make.
Run it again after changing it; the seeds stay small (a few hundred bytes each)."""
import io
import json
import os
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))


def write(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def csv_seeds():
    seeds = {
        "plain": b"Word,Definition\r\n\xd9\x83\xd8\xaa\xd8\xa7\xd8\xa8,book\r\nqalam,pen\r\n",
        "quoted": b'Word,Definition\n"a, b","line one\nline two"\n"say ""hi""",x\n',
        "bom-cr": b"\xef\xbb\xbfWord,Definition\rword,\xd9\x85\xd8\xb9\xd9\x86\xd9\x89\r",
        "lenient": b'Word,Definition\n12" long,"x"y\n"open at the end,never closed',
        "empty-lines": b"Word,Definition\n\n,\n,,\nonly\n\r\n",
        "bad-utf8": b"Word,Definition\nok,fine\n\xc0\x80,overlong\n",
        "nul": b"Word,Definition\nok,fine\nnu\x00l,x\n",
        "surrogate": b"Word,Definition\n\xed\xa0\x80,lone surrogate\n",
        "astral": b"Word,Definition\n\xf0\x9f\x93\x96,\xf0\x9f\x93\x96\n",
    }
    for i, (name, text) in enumerate(sorted(seeds.items())):
        write("csv", name, bytes([i % 8]) + text)


def ordered(value):
    return json.dumps(value, ensure_ascii=False, separators=(", ", ": ")).encode("utf-8")


def manifest(types):
    return json.dumps({"version": 1, "types": types, "created": "2024-03-01T09:05:07",
                       "source": "Velmora"}, separators=(", ", ": ")).encode("ascii")


COURSES = [[2, "Notes", [{"type": "note", "user_data": {"content": "\u062a\u0630\u0643\u064a\u0631",
                                                         "timestamp": "Fri Mar 1 09:05:07 2024",
                                                         "type": "note"}}]],
           [1, "\u062f\u0631\u0633", [{"text": "Surah 1: Ayah 1-7",
                                      "user_data": {"end": 7, "start": 1, "surah": 1, "type": "ayah"}},
                                     {"text": "Search: #\u0627\u0644\u0644\u0647",
                                      "user_data": {"query": "#\u0627\u0644\u0644\u0647",
                                                    "type": "search"}}]]]
NOTES = [{"id": 1, "surah": 2, "ayah": 255, "content": "\u0622\u064a\u0629 \u0627\u0644\u0643\u0631\u0633\u064a",
          "created": "2024-03-01 09:05:07"},
         {"id": 2, "surah": 115, "ayah": 1, "content": "no such verse", "created": ""}]
BOOKMARKS = [{"surah": 18, "ayah": 10, "timestamp": "2024-03-01 09:05:07",
              "surah_name": "\u0627\u0644\u0643\u0647\u0641"}]
GROUPS = [{"id": 1, "name": "Default", "active": True}, {"id": 7, "name": "\u0645\u0631\u0627\u062c\u0639\u0629",
                                                          "active": False}]
PINNED = [{"id": 3, "surah": 36, "ayah": 1, "group_id": 7, "timestamp": "2024-03-01 09:05:07",
           "group_name": "\u0645\u0631\u0627\u062c\u0639\u0629"}]


def archive(entries, method=zipfile.ZIP_STORED):
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", method) as z:
        for name, data in entries:
            z.writestr(zipfile.ZipInfo(name, (2024, 3, 1, 9, 5, 6)), data, compress_type=method)
    return out.getvalue()


def archive_seeds():
    full = [("courses.json", ordered(COURSES)), ("notes.json", ordered(NOTES)),
            ("bookmarks.json", ordered(BOOKMARKS)), ("pinned_groups.json", ordered(GROUPS)),
            ("pinned_verses.json", ordered(PINNED)),
            ("manifest.json", manifest(["courses", "notes", "bookmarks", "pinned"]))]
    seeds = {
        "full": (0, archive(full)),
        "full-deflated": (0, archive(full, zipfile.ZIP_DEFLATED)),
        "courses": (1, archive([full[0], ("manifest.json", manifest(["courses"]))])),
        "notes": (2, archive([full[1], ("manifest.json", manifest(["notes"]))])),
        "bookmarks": (3, archive([full[2], ("manifest.json", manifest(["bookmarks"]))])),
        "pinned": (4, archive(full[3:5] + [("manifest.json", manifest(["pinned"]))])),
        "wrong-types": (0, archive([("notes.json", b'[{"surah": "2", "ayah": 1, "content": 5}, 7]'),
                                    ("bookmarks.json", b'{"surah": 1}'),
                                    ("manifest.json", manifest(["notes", "bookmarks"]))])),
        "no-manifest": (0, archive([full[1]])),
        "foreign-source": (2, archive([full[1], ("manifest.json",
                                                 b'{"version": 1, "types": "notes", "source": "x"}')])),
    }
    for name, (kind, data) in seeds.items():
        write("archive", name, bytes([kind]) + data)
    # The entries' texts alone (high bit of the first byte), packed by the target.
    texts = {
        "texts-full": (0, [data for _, data in full[:5]]),
        "texts-bad-records": (0, [b'[[1, "t", {}], [2, 3, []], "x"]',
                                  b'[{"surah": 2, "ayah": 1.5, "content": null}, {"ayah": 1}]',
                                  b'[{"surah": -1, "ayah": 99999999999}]',
                                  b'[{"id": "1", "name": []}, {"id": 9, "name": "x"}]',
                                  b'[{"surah": 1, "ayah": 1, "group_id": 9}]']),
        "texts-manifest": (2, [b"", ordered(NOTES), b"", b"", b"",
                               b'{"source": "Velmora", "types": ["notes"]}']),
    }
    for name, (kind, parts) in texts.items():
        write("archive", name, bytes([0x80 | kind]) + b"\0".join(parts))


csv_seeds()
archive_seeds()
