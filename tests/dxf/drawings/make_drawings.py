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



def values():
    # Angles that the two conversions (degrees to radians and back) round, and
    # coordinates of every digit a double holds; a header variable given 16 times.
    doc = ezdxf.new("R2000")
    for i in range(16):
        doc.header.custom_vars.append("Tag%d" % i, "Value %d" % i)
    msp = doc.modelspace()
    msp.add_arc((1.0000000000000002, 2.9999999999999996), 5, 10.1, 189.9999999999998)
    msp.add_arc((0, 0), 1, 0.30000000000000004, 359.99999999999994)
    msp.add_text("T", dxfattribs={"rotation": 33.33333333333333, "height": 0.1}).set_placement((0.1, 0.7))
    block = doc.blocks.new("B")
    block.add_line((0, 0), (1, 1))
    msp.add_blockref("B", (12345678.901234567, 0.1 + 0.2), dxfattribs={"rotation": 12.345678901234567})
    doc.saveas("values.dxf")


def spline_ac1006():
    # A SPLINE in a file that names version AC1006, without subclass markers.
    doc = ezdxf.new("R12")
    doc.modelspace().add_line((0, 0), (1, 0))
    doc.saveas("spline_ac1006.dxf")
    spline = "".join("%s\n%s\n" % pair for pair in [
        ("  0", "SPLINE"), ("  8", "0"), (" 70", "8"), (" 71", "3"), (" 72", "8"), (" 73", "4")] +
        [(" 40", k) for k in ("0.0", "0.0", "0.0", "0.0", "1.0", "1.0", "1.0", "1.0")] +
        [pair for x, y in ((0, 0), (1, 2), (3, 2), (4, 0)) for pair in ((" 10", x), (" 20", y), (" 30", 0))])
    patched("spline_ac1006.dxf", [(b"AC1009", b"AC1006"), (b"  0\nENDSEC\n  0\nEOF", spline.encode() + b"  0\nENDSEC\n  0\nEOF")])


def points_in_2d():
    # A LINE, a CIRCLE and a block's base point given without their z, as many
    # programs write them; a LINE with its z given 0 stays 3D.
    doc = ezdxf.new("R2000")
    block = doc.blocks.new("BASE2D", base_point=(7.5, 8.5))
    block.add_line((7.5, 8.5), (9.5, 8.5))
    msp = doc.modelspace()
    msp.add_line((1.5, 2.5), (3.5, 4.5))
    msp.add_circle((5.5, 6.5), 1)
    msp.add_line((0.5, 0.25), (1.25, 0.75))
    msp.add_blockref("BASE2D", (0, 0))
    doc.saveas("points_in_2d.dxf")
    patched("points_in_2d.dxf", [(b" 20\n2.5\n 30\n0.0\n", b" 20\n2.5\n"), (b" 21\n4.5\n 31\n0.0\n", b" 21\n4.5\n"),
                                  (b" 20\n6.5\n 30\n0.0\n", b" 20\n6.5\n"), (b" 20\n8.5\n 30\n0.0\n", b" 20\n8.5\n")])


if __name__ == "__main__":
    code_pages()
    values()
    spline_ac1006()
    points_in_2d()
