#!/usr/bin/env python3
"""Writes the binary seed files of the fuzz corpora (corpus/<target>/): small WAV files, a tiny
TrueType font and SQLite preferences stores, each valid or broken in one way. The level seeds
are plain JSON kept as they are; the Ogg seeds are cut from tests/fixtures/audio.

Run from anywhere: python3 tests/fuzz/make_seeds.py. Files crashing inputs were saved under
(crash-*) are left alone."""
import os
import sqlite3
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))


def out(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


# --- WAV ------------------------------------------------------------------------------------
def chunk(tag, body, size=None):
    data = tag + struct.pack("<I", len(body) if size is None else size) + body
    return data + (b"\0" if len(body) % 2 else b"")


def riff(*chunks):
    body = b"WAVE" + b"".join(chunks)
    return b"RIFF" + struct.pack("<I", len(body)) + body


def fmt(format_tag, channels, rate, bits, extensible_format=None):
    block = channels * bits // 8
    body = struct.pack("<HHIIHH", format_tag, channels, rate, rate * block, block, bits)
    if extensible_format is not None:
        body += struct.pack("<HHI", 22, bits, 3) + struct.pack("<H", extensible_format) + bytes(14)
    return chunk(b"fmt ", body)


pcm16 = struct.pack("<8h", 0, 8000, 16000, 32767, -32768, -16000, -8000, 0)
float32 = struct.pack("<8f", 0.0, 0.25, 0.5, 1.0, -1.0, -0.5, -0.25, 0.0)

out("audio", "pcm16_mono.wav", riff(fmt(1, 1, 22050, 16), chunk(b"data", pcm16)))
out("audio", "float_stereo.wav", riff(fmt(3, 2, 48000, 32), chunk(b"data", float32)))
out("audio", "extensible_pcm16.wav", riff(fmt(0xFFFE, 2, 44100, 16, extensible_format=1), chunk(b"data", pcm16)))
# An odd-sized chunk before the samples: the reader must skip its pad byte.
out("audio", "odd_chunk.wav", riff(fmt(1, 1, 8000, 16), chunk(b"LIST", b"abc"), chunk(b"data", pcm16)))
out("audio", "data_past_end.wav", riff(fmt(1, 1, 8000, 16), chunk(b"data", pcm16, size=4096)))
out("audio", "mid_frame.wav", riff(fmt(1, 2, 8000, 16), chunk(b"data", pcm16[:6])))
out("audio", "pcm8.wav", riff(fmt(1, 1, 8000, 8), chunk(b"data", bytes(8))))
out("audio", "no_format.wav", riff(chunk(b"data", pcm16)))
out("audio", "zero_rate.wav", riff(fmt(1, 1, 0, 16), chunk(b"data", pcm16)))
out("audio", "header_only.wav", b"RIFF\x04\0\0\0WAVE")

with open(os.path.join(ROOT, "tests", "fixtures", "audio", "tone_44k_stereo.ogg"), "rb") as f:
    ogg = f.read()
out("audio", "tone.ogg", ogg)
out("audio", "tone_cut.ogg", ogg[: len(ogg) // 3])
out("audio", "ogg_headers_only.ogg", ogg[:400])
out("audio", "not_audio.bin", b"OggT not a stream at all")


# --- TrueType -------------------------------------------------------------------------------
def simple_glyph(points):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    data = struct.pack(">hhhhh", 1, min(xs), min(ys), max(xs), max(ys))
    data += struct.pack(">HH", len(points) - 1, 0)  # end point of the one contour, no instructions
    data += bytes([0x01] * len(points))               # on-curve, 16-bit deltas
    px = py = 0
    for x, _ in points:
        data += struct.pack(">h", x - px)
        px = x
    for _, y in points:
        data += struct.pack(">h", y - py)
        py = y
    return data


def font(tables):
    tags = sorted(tables)
    header = struct.pack(">IHHHH", 0x00010000, len(tags), 64, 2, len(tags) * 16 - 64)
    offset = 12 + 16 * len(tags)
    records = b""
    body = b""
    for tag in tags:
        data = tables[tag]
        records += tag + struct.pack(">III", 0, offset + len(body), len(data))
        body += data + bytes((4 - len(data) % 4) % 4)
    return header + records + body


# Glyph 3 is a composite: glyph 1 as it is, then glyph 2 moved and scaled to a half.
composite = struct.pack(">hhhhh", -1, 0, 0, 600, 700)
composite += struct.pack(">HHhh", 0x0001 | 0x0002 | 0x0020, 1, 0, 0)
composite += struct.pack(">HHbbh", 0x0002 | 0x0008, 2, 10, 10, 0x2000)
glyphs = [b"", simple_glyph([(100, 0), (600, 0), (600, 700), (100, 700)]),
          simple_glyph([(50, 0), (550, 0), (300, 650)]), composite]


def glyf_and_loca(long_offsets):
    glyf = b""
    offsets = []
    for g in glyphs:
        offsets.append(len(glyf))
        glyf += g + bytes(len(g) % 2)
    offsets.append(len(glyf))
    if long_offsets:
        return glyf, b"".join(struct.pack(">I", o) for o in offsets)
    return glyf, b"".join(struct.pack(">H", o // 2) for o in offsets)


glyf, loca = glyf_and_loca(False)

# 'A', 'B' and 'C' map to glyphs 1, 2 and 3; everything else to the empty glyph 0.
segments = [(65, 67, -64), (0xFFFF, 0xFFFF, 1)]
cmap4 = b"".join(struct.pack(">H", e) for _, e, _ in segments) + b"\0\0"
cmap4 += b"".join(struct.pack(">H", s) for s, _, _ in segments)
cmap4 += b"".join(struct.pack(">h", d) for _, _, d in segments)
cmap4 += bytes(2 * len(segments))
cmap4 = struct.pack(">HHHHHHH", 4, 14 + len(cmap4), 0, 2 * len(segments), 4, 1, 0) + cmap4
tiny_tables = {
    b"head": struct.pack(">IIIIHHqqhhhhHHhhh", 0x00010000, 0x00010000, 0, 0x5F0F3CF5, 0, 1000, 0, 0,
                         0, 0, 600, 700, 0, 8, 2, 0, 0),
    b"hhea": struct.pack(">IhhhHhhhhhh4hhH", 0x00010000, 800, -200, 90, 700, 50, 50, 600, 1, 0, 0,
                         0, 0, 0, 0, 0, 3),
    b"maxp": struct.pack(">IH", 0x00005000, len(glyphs)),
    b"cmap": struct.pack(">HHHHI", 0, 1, 3, 1, 12) + cmap4,
    b"loca": loca,
    b"glyf": glyf,
    b"hmtx": struct.pack(">HhHhHhHh", 300, 0, 700, 100, 600, 50, 700, 0),
}
tiny = font(tiny_tables)
out("font", "tiny.ttf", tiny)
# The same glyphs behind 32-bit glyph offsets and a format 12 (32-bit) character map.
long_tables = dict(tiny_tables)
long_tables[b"head"] = tiny_tables[b"head"][:50] + struct.pack(">hh", 1, 0)
long_tables[b"glyf"], long_tables[b"loca"] = glyf_and_loca(True)
cmap12 = struct.pack(">HHIII", 12, 0, 16 + 12, 0, 1) + struct.pack(">III", 65, 67, 1)
long_tables[b"cmap"] = struct.pack(">HHHHI", 0, 1, 3, 10, 12) + cmap12
out("font", "long_loca_cmap12.ttf", font(long_tables))
# A composite that contains itself.
looped = list(glyphs)
glyphs[3] = composite[:10] + struct.pack(">HHhh", 0x0001 | 0x0002, 3, 0, 0)
loop_tables = dict(tiny_tables)
loop_tables[b"glyf"], loop_tables[b"loca"] = glyf_and_loca(False)
glyphs[:] = looped
out("font", "composite_cycle.ttf", font(loop_tables))
out("font", "tiny_cut.ttf", tiny[: len(tiny) - 40])
out("font", "no_cmap.ttf", font({k: v for k, v in tiny_tables.items() if k != b"cmap"}))
bad_loca = dict(tiny_tables)
bad_loca[b"loca"] = b"".join(struct.pack(">H", o) for o in [0, 0x7000, 0x10, 0x20, 0x7FFF])
out("font", "loca_past_glyf.ttf", font(bad_loca))
out("font", "directory_only.ttf", tiny[:12 + 16 * len(tiny_tables)])
out("font", "not_a_font.bin", b"\0\1\0\0this is not a font")


# --- SQLite preferences stores ----------------------------------------------------------------
SCHEMA = ("CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, text_value TEXT,"
          " CHECK ((int_value IS NULL) <> (text_value IS NULL))) WITHOUT ROWID;")


def database(script, wal=False):
    path = os.path.join(HERE, "seed.tmp.sqlite")
    for suffix in ("", "-wal", "-shm", "-journal"):
        if os.path.exists(path + suffix):
            os.remove(path + suffix)
    db = sqlite3.connect(path)
    db.execute("PRAGMA page_size = 512")
    db.executescript(script)
    if wal:
        db.execute("PRAGMA journal_mode = WAL")
    db.commit()
    db.close()
    with open(path, "rb") as f:
        data = f.read()
    for suffix in ("", "-wal", "-shm", "-journal"):
        if os.path.exists(path + suffix):
            os.remove(path + suffix)
    return data


store = database(SCHEMA + "PRAGMA user_version = 1;"
                 "INSERT INTO preferences VALUES ('Level', 12, NULL), ('Name', NULL, 'ann'),"
                 " ('Sound', 1, NULL);")
out("preferences", "store.sqlite", store)
out("preferences", "store_wal.sqlite", database(SCHEMA + "PRAGMA user_version = 1;"
                                                "INSERT INTO preferences VALUES ('Level', 3, NULL);", wal=True))
damaged = bytearray(store)
damaged[512 + 8: 512 + 40] = b"\xff" * 32  # the table's first page
out("preferences", "store_damaged_page.sqlite", bytes(damaged))
out("preferences", "store_cut.sqlite", store[:700])
out("preferences", "other_schema.sqlite", database("CREATE TABLE scores (name TEXT, points INTEGER);"
                                                   "INSERT INTO scores VALUES ('ann', 3);"))
out("preferences", "wrong_columns.sqlite", database("CREATE TABLE preferences (name TEXT, value BLOB);"
                                                    "PRAGMA user_version = 1;"))
out("preferences", "newer_version.sqlite", database(SCHEMA + "PRAGMA user_version = 2;"))
out("preferences", "empty.sqlite", b"")
out("preferences", "text.sqlite", b"Level=12\nName=ann\n")
# Header fields SQLite trusts: a write version it cannot write (opens read-only), a read
# version, a schema format and payload fractions it refuses, an impossible page size.
for name, offset, value in [("write_version_3", 18, 3), ("read_version_3", 19, 3), ("schema_format_5", 47, 5),
                            ("payload_fraction", 21, 65), ("text_encoding_9", 59, 9)]:
    edited = bytearray(store)
    edited[offset] = value
    out("preferences", "header_" + name + ".sqlite", bytes(edited))
edited = bytearray(store)
edited[16:18] = struct.pack(">H", 1000)
out("preferences", "header_page_size_1000.sqlite", bytes(edited))


# --- Level files: nesting, duplicate keys, cycles ---------------------------------------------
LEVEL_HEAD = '{"format": "creasely-level", "version": 1, '
out("level_file", "deep_version.json", ('{"format": "creasely-level", "version": ' + "[" * 40 + "1" + "]" * 40 + "}").encode())
out("level_file", "deep_uv.json", (LEVEL_HEAD + '"picture": {"uv": ' + "[" * 40 + "]" * 40 + "}}").encode())
out("level_file", "depth_at_limit.json", (LEVEL_HEAD + '"x": ' + "[" * 31 + "]" * 31 + "}").encode())
out("level_file", "duplicate_key.json", (LEVEL_HEAD + '"version": 1}').encode())
out("level_file", "duplicate_nested_key.json",
    (LEVEL_HEAD + '"parts": [{"id": "a", "id": "b", "polygon": [[0,0],[1,0],[0,1]]}]}').encode())
out("level_file", "long_escaped_key.json", (LEVEL_HEAD + '"' + "k" * 3000 + '\\u001b[2J": 1}').encode())
with open(os.path.join(ROOT, "tests", "fixtures", "levels", "lv3.json")) as f:
    lv3 = f.read()
out("level_file", "cycle.json", lv3.replace('"next": ["g_flap"]', '"next": ["g_flap"], "prev": ["g_flap"]')
    .replace('"prev": ["g_sub"]', '"prev": ["g_sub"], "next": ["g_sub"]').encode())


# --- Textures ---------------------------------------------------------------------------------
import zlib


def png_chunk(tag, body):
    return struct.pack(">I", len(body)) + tag + body + struct.pack(">I", zlib.crc32(tag + body) & 0xFFFFFFFF)


def png(width, height, color_type=6, depth=8, rows=None, idat=True):
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[color_type]
    data = png_chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, color_type, 0, 0, 0))
    if color_type == 3:
        data += png_chunk(b"PLTE", bytes([255, 0, 0, 0, 0, 255]))
    if idat:
        raw = rows if rows is not None else b"".join(b"\0" + bytes(width * channels * depth // 8) for _ in range(height))
        data += png_chunk(b"IDAT", zlib.compress(raw))
    return b"\x89PNG\r\n\x1a\n" + data + png_chunk(b"IEND", b"")


out("texture", "rgba_2x2.png", png(2, 2))
out("texture", "gray_3x1.png", png(3, 1, color_type=0))
out("texture", "palette_2x1.png", png(2, 1, color_type=3, rows=b"\0\x00\x01"[:1] + bytes([0x40])))
out("texture", "sixteen_bit.png", png(1, 1, color_type=2, depth=16))
# The pixel budget and the sides, judged from the header alone.
out("texture", "huge_header_only.png", png(16384, 16384, color_type=0, idat=False))
out("texture", "at_budget_header_only.png", png(4096, 4096, color_type=0, idat=False))
out("texture", "one_row_too_wide.png", png(8193, 1, color_type=0, idat=False))
out("texture", "cut_short.png", png(4, 4)[:60])
out("texture", "zero_width.png", png(0, 1, idat=False))
out("texture", "bitmap_1x1.bmp", b"BM" + struct.pack("<IHHI", 58, 0, 0, 54) +
    struct.pack("<IiiHHIIiiII", 40, 1, 1, 1, 24, 0, 4, 0, 0, 0, 0) + bytes([0, 0, 255, 0]))
out("texture", "gif_1x1.gif", b"GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00,\x00\x00\x00\x00"
    b"\x01\x00\x01\x00\x00\x02\x02D\x01\x00;")
out("texture", "not_a_picture.bin", b"\x89PNX not a picture")
