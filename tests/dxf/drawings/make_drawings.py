#!/usr/bin/python3
"""Writes the small drawings of tests/dxf/drawings that the keep tests open and
save: each holds one thing a save once changed or lost. Most are written with
ezdxf and then given the bytes the case needs; run it in this folder to make
them anew (the tests read the files as they are here).
"""

import ezdxf


def patched(path, replacements):
    with open(path, "rb") as f:
        data = f.read()
    for old, new in replacements:
        assert old in data, (path, old)
        data = data.replace(old, new)
    with open(path, "wb") as f:
        f.write(data)


def code_pages():
    # "DÓŁ" in code page 1250 is D3 A3 after the D: well-formed UTF-8 by chance (U+04E3).
    for version, name in (("R12", "code_page_1250.dxf"), ("R2000", "code_page_1250_r2000.dxf")):
        doc = ezdxf.new(version)
        doc.encoding = "cp1250"
        doc.layers.add("DÓŁ", color=3)
        msp = doc.modelspace()
        msp.add_text("DÓŁ 45°", dxfattribs={"layer": "DÓŁ", "height": 2.5}).set_placement((1, 2))
        if version != "R12":
            msp.add_mtext("DÓŁ", dxfattribs={"layer": "DÓŁ", "char_height": 2.5, "insert": (1, 5)})
        msp.add_line((0, 0), (3, 4), dxfattribs={"layer": "DÓŁ"})
        doc.saveas(name)
    # A file of code page 1252 whose every text that is not ASCII is UTF-8, as some programs write.
    doc = ezdxf.new("R12")
    doc.layers.add("LAYER_O_SLASH", color=3)
    doc.modelspace().add_text("PIPE_TEXT", dxfattribs={"layer": "LAYER_O_SLASH", "height": 2.5})
    doc.saveas("utf8_in_1252.dxf")
    patched("utf8_in_1252.dxf", [(b"LAYER_O_SLASH", "Ø".encode()), (b"PIPE_TEXT", "ROHR Ø 45° ±0.5".encode())])


if __name__ == "__main__":
    code_pages()
