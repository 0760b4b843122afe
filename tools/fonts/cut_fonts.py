#!/usr/bin/python3
"""Cuts the interface fonts in content/fonts/ from Debian's DejaVu Sans and Noto Sans CJK.

One cut per script, each holding printable ASCII, Latin-1 and every character the catalogues of
its languages use (src/locale/catalogue_*.cpp), plus the language names the language list shows:
  latin.ttf     DejaVu Sans       en es fr de it pt-BR pl tr
  cyrillic.ttf  DejaVu Sans       ru
  japanese.ttf  Noto Sans CJK JP  ja
  korean.ttf    Noto Sans CJK KR  ko
  chinese.ttf   Noto Sans CJK SC  zh-Hans
  names.ttf     Noto Sans CJK JP  the East Asian language names, drawn beside a Latin or
                                  Cyrillic cut
The font atlas reads TrueType outlines only, so the CJK cuts have their cubic outlines turned
into quadratic ones (fontTools.cu2qu). Hinting and layout tables go (the atlas reads neither);
the name records of the family, the copyright and the licence (IDs 0-6, 13, 14) stay.

Run with Debian's python (python3-fonttools): /usr/bin/python3 tools/fonts/cut_fonts.py
A character a catalogue uses that its font lacks stops the cut with an error.
"""
import pathlib
import re
import sys

from fontTools import subset
from fontTools.pens.cu2quPen import Cu2QuPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont, newTable

ROOT = pathlib.Path(__file__).resolve().parents[2]
DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
NOTO_CJK = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"
NOTO_FACE = {"JP": 0, "KR": 1, "SC": 2}

CUTS = [
    ("latin.ttf", DEJAVU, None, ["en", "es", "fr", "de", "it", "pt_br", "pl", "tr"]),
    ("cyrillic.ttf", DEJAVU, None, ["ru"]),
    ("japanese.ttf", NOTO_CJK, "JP", ["ja"]),
    ("korean.ttf", NOTO_CJK, "KR", ["ko"]),
    ("chinese.ttf", NOTO_CJK, "SC", ["zh_hans"]),
]


def literals(path):
    """The text of every string literal in a C++ file, escapes decoded."""
    text = path.read_text(encoding="utf-8")
    out = []
    for raw in re.findall(r'"((?:[^"\\]|\\.)*)"', text):
        decoded = re.sub(r"\\u([0-9A-Fa-f]{4})", lambda m: chr(int(m.group(1), 16)), raw)
        decoded = decoded.replace("\\n", "\n").replace('\\"', '"').replace("\\\\", "\\")
        out.append(decoded)
    return out


def catalogue_chars(code):
    entries = literals(ROOT / "src" / "locale" / f"catalogue_{code}.cpp")
    return {ord(c) for text in entries for c in text if c not in "\n|"}


def autonyms():
    source = (ROOT / "src" / "locale" / "language.cpp").read_text(encoding="utf-8")
    names = re.findall(r'\{Language::\w+, "[^"]*", "([^"]*)", "[^"]*"\}', source)
    if len(names) < 12:
        sys.exit("cut_fonts: the language table in language.cpp was not found")
    return {ord(c) for name in names for c in name}


def base_chars():
    return set(range(0x20, 0x7F)) | set(range(0xA0, 0x100)) | {0x202F}


def to_quadratic(font):
    """Cubic (CFF) outlines to quadratic TrueType ones, in place."""
    order = font.getGlyphOrder()
    glyph_set = font.getGlyphSet()
    glyf = newTable("glyf")
    glyf.glyphOrder = order
    glyf.glyphs = {}
    for name in order:
        pen = TTGlyphPen(glyph_set)
        glyph_set[name].draw(Cu2QuPen(pen, 1.0, reverse_direction=True))
        glyf.glyphs[name] = pen.glyph()
    font["loca"] = newTable("loca")
    font["glyf"] = glyf
    for tag in ("CFF ", "VORG"):
        if tag in font:
            del font[tag]
    glyf.compile(font)
    maxp = newTable("maxp")
    maxp.tableVersion = 0x00010000
    for field in ("maxZones", "maxTwilightPoints", "maxStorage", "maxFunctionDefs", "maxInstructionDefs",
                  "maxStackElements", "maxSizeOfInstructions", "maxComponentElements"):
        setattr(maxp, field, 1 if field == "maxZones" else 0)
    maxp.numGlyphs = len(order)
    font["maxp"] = maxp
    post = font["post"]
    post.formatType = 2.0
    post.extraNames = []
    post.mapping = {}
    post.glyphOrder = order
    font.sfntVersion = "\000\001\000\000"


def cut(source, face, wanted, out):
    font = TTFont(source, fontNumber=NOTO_FACE[face]) if face else TTFont(source)
    cmap = font.getBestCmap()
    missing = sorted(c for c in wanted if c not in cmap and c >= 0x20)
    options = subset.Options()
    options.name_IDs = [0, 1, 2, 3, 4, 5, 6, 13, 14]
    options.name_languages = [0x0409]
    options.hinting = False
    options.layout_features = []
    options.notdef_outline = True
    options.drop_tables += ["FFTM", "GSUB", "GPOS", "GDEF", "BASE", "vhea", "vmtx", "VORG", "DSIG", "MATH"]
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[c for c in wanted if c in cmap])
    subsetter.subset(font)
    if "CFF " in font:
        to_quadratic(font)
    font.save(out)
    return missing


def main():
    out_dir = ROOT / "content" / "fonts"
    out_dir.mkdir(parents=True, exist_ok=True)
    names = autonyms()
    failed = False
    dejavu = TTFont(DEJAVU).getBestCmap()
    for file, source, face, codes in CUTS:
        wanted = base_chars() | names
        needed = set()
        for code in codes:
            needed |= catalogue_chars(code)
        wanted |= needed
        if face is None:
            wanted = {c for c in wanted if c in dejavu or c in needed}  # names the cut lacks come from names.ttf
        missing = [c for c in cut(source, face, wanted, out_dir / file) if c in needed]
        if missing:
            print(f"cut_fonts: {file} lacks " + " ".join(f"U+{c:04X}" for c in missing), file=sys.stderr)
            failed = True
        print(f"{file}: {(out_dir / file).stat().st_size} bytes")
    east_asian = {c for c in names if c not in dejavu}
    cut(NOTO_CJK, "JP", east_asian | {0x20}, out_dir / "names.ttf")
    print(f"names.ttf: {(out_dir / 'names.ttf').stat().st_size} bytes")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
