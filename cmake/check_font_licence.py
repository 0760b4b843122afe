"""Fails when a font lacks its copyright (name ID 0) or licence records (13: the text, 14: its
address): a subset must keep what the font's licence asks every copy to carry."""
import sys

from fontTools.ttLib import TTFont

REQUIRED = {0: "copyright", 13: "licence", 14: "licence address"}

font = TTFont(sys.argv[1])
present = {record.nameID for record in font["name"].names if record.toUnicode().strip()}
missing = [f"{what} (name ID {i})" for i, what in REQUIRED.items() if i not in present]
if missing:
    sys.exit(f"{sys.argv[1]}: the font's {', '.join(missing)} missing")
