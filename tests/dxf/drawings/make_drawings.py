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


def text_of(objects):
    """DXF text of objects given as (type, [(code, value), ...]); a type of
    None gives its groups alone (a section's head, a header's variables)."""
    out = []
    for kind, groups in objects:
        if kind is not None:
            out.append("  0\n%s\n" % kind)
        out += ["%3d\n%s\n" % (code, value) for code, value in groups]
    return "".join(out)


def entity(kind, handle, owner, groups, paper=False):
    return (kind, [(5, handle), (330, owner), (100, "AcDbEntity")] + ([(67, 1)] if paper else []) + groups)


def record(kind, handle, table, marker, groups):
    return (kind, [(5, handle), (330, table), (100, "AcDbSymbolTableRecord"), (100, marker)] + groups)


def reactors(owner):
    return [(102, "{ACAD_REACTORS"), (330, owner), (102, "}"), (330, owner)]


def r14_objects():
    # A drawing of version AC1014 as such programs write it: subclass markers
    # but no layouts, a second paper space's block and record (*PAPER_SPACE0)
    # with an entity, and the objects of that version: dictionaries, a
    # multiline style, the raster variables, dictionary variables and an
    # extended record.
    def table(name, handle, records):
        return [("TABLE", [(2, name), (5, handle), (100, "AcDbSymbolTable"), (70, len(records))])] + records + [
            ("ENDTAB", [])]

    line = [(100, "AcDbLine"), (10, 0.0), (20, 0.0), (30, 0.0), (11, 10.0), (21, 5.0), (31, 0.0)]
    objects = [
        (None, [(0, "SECTION"), (2, "HEADER"), (9, "$ACADVER"), (1, "AC1014"), (9, "$DWGCODEPAGE"),
                (3, "ANSI_1252"), (9, "$INSUNITS"), (70, 6), (9, "$HANDSEED"), (5, "60")]),
        ("ENDSEC", []),
        ("SECTION", [(2, "CLASSES")]),
        ("CLASS", [(1, "DICTIONARYVAR"), (2, "AcDbDictionaryVar"), (3, "ObjectDBX Classes"), (90, 0), (280, 0),
                   (281, 0)]),
        ("CLASS", [(1, "RASTERVARIABLES"), (2, "AcDbRasterVariables"), (3, "ISM"), (90, 0), (280, 0), (281, 0)]),
        ("ENDSEC", []),
        ("SECTION", [(2, "TABLES")]),
    ]
    objects += table("VPORT", "8", [record("VPORT", "29", "8", "AcDbViewportTableRecord", [
        (2, "*ACTIVE"), (70, 0), (10, 0.0), (20, 0.0), (11, 1.0), (21, 1.0), (12, 5.0), (22, 2.5), (13, 0.0),
        (23, 0.0), (14, 1.0), (24, 1.0), (15, 0.0), (25, 0.0), (16, 0.0), (26, 0.0), (36, 1.0), (17, 0.0),
        (27, 0.0), (37, 0.0), (40, 12.0), (41, 2.0), (42, 50.0), (43, 0.0), (44, 0.0), (50, 0.0), (51, 0.0),
        (71, 0), (72, 100), (73, 1), (74, 3), (75, 0), (76, 0), (77, 0), (78, 0)])])
    objects += table("LTYPE", "5", [
        record("LTYPE", "14", "5", "AcDbLinetypeTableRecord", [(2, "BYBLOCK"), (70, 0), (3, ""), (72, 65),
                                                                (73, 0), (40, 0.0)]),
        record("LTYPE", "15", "5", "AcDbLinetypeTableRecord", [(2, "BYLAYER"), (70, 0), (3, ""), (72, 65),
                                                                (73, 0), (40, 0.0)]),
        record("LTYPE", "16", "5", "AcDbLinetypeTableRecord", [(2, "CONTINUOUS"), (70, 0), (3, "Solid line"),
                                                                (72, 65), (73, 0), (40, 0.0)])])
    objects += table("LAYER", "2", [record("LAYER", "F", "2", "AcDbLayerTableRecord",
                                           [(2, "0"), (70, 0), (62, 7), (6, "CONTINUOUS")])])
    objects += table("STYLE", "3", [record("STYLE", "10", "3", "AcDbTextStyleTableRecord", [
        (2, "STANDARD"), (70, 0), (40, 0.0), (41, 1.0), (50, 0.0), (71, 0), (42, 0.2), (3, "txt"), (4, "")])])
    objects += table("VIEW", "6", []) + table("UCS", "7", [])
    objects += table("APPID", "9", [record("APPID", "11", "9", "AcDbRegAppTableRecord", [(2, "ACAD"), (70, 0)])])
    objects += table("DIMSTYLE", "A", [("DIMSTYLE", [(105, "1E"), (330, "A"), (100, "AcDbSymbolTableRecord"),
                                                     (100, "AcDbDimStyleTableRecord"), (2, "STANDARD"), (70, 0)])])
    objects += table("BLOCK_RECORD", "1", [
        record("BLOCK_RECORD", "1F", "1", "AcDbBlockTableRecord", [(2, "*MODEL_SPACE")]),
        record("BLOCK_RECORD", "1B", "1", "AcDbBlockTableRecord", [(2, "*PAPER_SPACE")]),
        record("BLOCK_RECORD", "30", "1", "AcDbBlockTableRecord", [(2, "*PAPER_SPACE0")])])
    objects += [("ENDSEC", []), ("SECTION", [(2, "BLOCKS")])]
    for begin, end, owner, name, paper, inside in (("20", "21", "1F", "*MODEL_SPACE", False, []),
                                                  ("1C", "1D", "1B", "*PAPER_SPACE", True, []),
                                                  ("31", "32", "30", "*PAPER_SPACE0", True,
                                                   [entity("LINE", "33", "30", [(8, "0")] + line, True)])):
        objects.append(entity("BLOCK", begin, owner, [(8, "0"), (100, "AcDbBlockBegin"), (2, name), (70, 0),
                                                      (10, 0.0), (20, 0.0), (30, 0.0), (3, name), (1, "")],
                              paper))
        objects += inside
        objects.append(entity("ENDBLK", end, owner, [(8, "0"), (100, "AcDbBlockEnd")], paper))
    objects += [("ENDSEC", []), ("SECTION", [(2, "ENTITIES")]),
                entity("LINE", "34", "1F", [(8, "0")] + line),
                ("ENDSEC", []), ("SECTION", [(2, "OBJECTS")]),
                ("DICTIONARY", [(5, "C"), (100, "AcDbDictionary"), (3, "ACAD_GROUP"), (350, "D"),
                                (3, "ACAD_MLINESTYLE"), (350, "17"), (3, "ACAD_IMAGE_VARS"), (350, "40"),
                                (3, "AcDbVariableDictionary"), (350, "41"), (3, "SURVEY_DATA"), (350, "44")]),
                ("DICTIONARY", [(5, "D")] + reactors("C") + [(100, "AcDbDictionary")]),
                ("DICTIONARY", [(5, "17")] + reactors("C") + [(100, "AcDbDictionary"), (3, "STANDARD"),
                                                              (350, "18")]),
                ("MLINESTYLE", [(5, "18")] + reactors("17") + [
                    (100, "AcDbMlineStyle"), (2, "STANDARD"), (70, 0), (3, ""), (62, 256), (51, 90.0), (52, 90.0),
                    (71, 2), (49, 0.5), (62, 256), (6, "BYLAYER"), (49, -0.5), (62, 256), (6, "BYLAYER")]),
                ("RASTERVARIABLES", [(5, "40")] + reactors("C") + [(100, "AcDbRasterVariables"), (90, 0), (70, 1),
                                                                   (71, 1), (72, 0)]),
                ("DICTIONARY", [(5, "41")] + reactors("C") + [(100, "AcDbDictionary"), (3, "DIMASSOC"),
                                                              (350, "42"), (3, "HIDETEXT"), (350, "43")]),
                ("DICTIONARYVAR", [(5, "42")] + reactors("41") + [(100, "DictionaryVariables"), (280, 0), (1, "1")]),
                ("DICTIONARYVAR", [(5, "43")] + reactors("41") + [(100, "DictionaryVariables"), (280, 0), (1, "1")]),
                ("DICTIONARY", [(5, "44")] + reactors("C") + [(100, "AcDbDictionary"), (3, "STATION"),
                                                              (350, "45")]),
                ("XRECORD", [(5, "45")] + reactors("44") + [
                    (100, "AcDbXrecord"), (1, "Benchmark BM1"), (10, 1000.5), (20, 2000.25), (30, 12.75),
                    (40, 0.005), (70, 3)]),
                ("ENDSEC", []), ("EOF", [])]
    with open("r14_objects.dxf", "w") as f:
        f.write(text_of(objects))


def no_version_layouts():
    # A drawing whose header names no version, with paper-space layouts whose
    # blocks are numbered as some programs number them (*Paper_Space28, ...).
    doc = ezdxf.new("R2000")
    doc.modelspace().add_line((0, 0), (4, 3))
    doc.layouts.get("Layout1").add_circle((5, 5), 2)
    for name in ("Sheet A", "Sheet B", "Sheet C"):
        sheet = doc.layouts.new(name)
        sheet.add_text(name, dxfattribs={"height": 2.5}).set_placement((10, 10))
        sheet.add_line((0, 0), (20, 0))
    doc.saveas("no_version_layouts.dxf")
    renames = [("*Paper_Space%d" % old, "*Paper_Space%s" % new) for old, new in ((0, 28), (1, 38), (2, 312))]
    with open("no_version_layouts.dxf") as f:
        text = f.read()
    for old, new in renames:
        assert ("\n%s\n" % old) in text
        text = text.replace("\n%s\n" % old, "\n%s\n" % new)
    version = text.index("  9\n$ACADVER\n")
    text = text[:version] + text[text.index("  9\n", version + 4):]
    with open("no_version_layouts.dxf", "w") as f:
        f.write(text)


def tables_alone():
    # A drawing of its header and tables alone, whose model space record has
    # an extension dictionary, flags, units and a link to its layout, beside
    # the record of a second paper space.
    doc = ezdxf.new("R2000")
    doc.layouts.new("Sheet A")
    doc.saveas("tables_alone.dxf")
    with open("tables_alone.dxf") as f:
        text = f.read()
    text = text[:text.index("  0\nSECTION\n  2\nBLOCKS\n")] + "  0\nEOF\n"
    model = doc.block_records.get("*Model_Space")
    head = "  0\nBLOCK_RECORD\n  5\n%s\n330\n" % model.dxf.handle
    assert head in text
    text = text.replace(head, "  0\nBLOCK_RECORD\n  5\n%s\n102\n{ACAD_XDICTIONARY\n360\nFF0\n102\n}\n330\n"
                        % model.dxf.handle)
    link = "  2\n*Model_Space\n340\n%s\n" % model.dxf.layout
    assert link in text
    text = text.replace(link, link + " 70\n     0\n280\n     1\n281\n     0\n")
    with open("tables_alone.dxf", "w") as f:
        f.write(text)
    # The same whose block records stand after the ENDTAB of the table before
    # theirs, which lost its head.
    start = text.index("  0\nTABLE\n  2\nBLOCK_RECORD\n")
    first = text.index("  0\nBLOCK_RECORD\n", start)
    with open("block_records_after_endtab.dxf", "w") as f:
        f.write(text[:start] + text[first:])


def edited(path, edits):
    """Edits objects of the file: edits maps an object's handle to a function
    that takes its groups as (code, value) texts after its type and gives
    them back changed."""
    with open(path) as f:
        lines = f.read().split("\n")
    pairs = [(lines[i], lines[i + 1]) for i in range(0, len(lines) - 1, 2)]
    objects, current = [], None
    for code, value in pairs:
        if code.strip() == "0":
            current = [(code, value), []]
            objects.append(current)
        else:
            current[1].append((code, value))
    for obj in objects:
        handle = next((v.strip() for c, v in obj[1] if c.strip() in ("5", "105")), None)
        if handle in edits:
            obj[1] = edits.pop(handle)(obj[1])
    assert not edits, edits
    with open(path, "w") as f:
        f.write("".join("%s\n%s\n" % pair for obj in objects for pair in [obj[0]] + obj[1]))


def without(*codes):
    return lambda groups: [(c, v) for c, v in groups if int(c) not in codes]


def moved(code, after):
    """The group of the code moved to after the first group of the code after."""
    def edit(groups):
        group = next(g for g in groups if int(g[0]) == code)
        groups = [g for g in groups if g is not group]
        at = next(i for i, g in enumerate(groups) if int(g[0]) == after) + 1
        return groups[:at] + [group] + groups[at:]
    return edit


def as_read():
    # Groups as some programs write them, in another order or spelling than
    # this host's writer, each in a file of the version it is saved in:
    # transparency before lineweight, both subclass markers before the
    # common groups, a layer, line type and style without groups the host
    # gives defaults, a POLYLINE without its first point and a SEQEND
    # without its layer, a block record's references after its owner, a
    # block named with one blank, model space spelt *MODEL_SPACE and a text
    # with a character given as its \U+XXXX escape.
    doc = ezdxf.new("R2004")
    doc.layers.add("NOCOLOUR", color=7)
    doc.linetypes.add("DASHED2", pattern=[0.5, 0.25, -0.25], description="Dashed")
    doc.styles.add("PLAIN", font="txt")
    msp = doc.modelspace()
    order = msp.add_line((0, 0), (1, 1), dxfattribs={"color": 1, "lineweight": 25})
    order.transparency = 0.5
    markers = msp.add_line((2, 0), (3, 1), dxfattribs={"layer": "NOCOLOUR", "color": 3})
    polyline = msp.add_polyline2d([(0, 0), (1, 0), (1, 1)])
    text = msp.add_text("CafeX", dxfattribs={"height": 2.5, "style": "PLAIN", "linetype": "DASHED2"})
    blank = doc.blocks.new("BLANKNAME")
    blank.add_line((0, 0), (1, 0))
    msp.add_blockref("BLANKNAME", (2, 2))
    doc.saveas("as_read.dxf")

    def markers_first(groups):
        line = groups.index(("100", "AcDbLine"))
        entity = groups.index(("100", "AcDbEntity"))
        return groups[:entity + 1] + [groups[line]] + groups[entity + 1:line] + groups[line + 1:]

    def blkrefs(groups):
        return groups + [("102", "{BLKREFS"), ("331", order.dxf.handle), ("102", "}"), (" 70", "0"),
                         ("280", "1"), ("281", "0")]

    edited("as_read.dxf", {
        order.dxf.handle: moved(440, 62),
        markers.dxf.handle: markers_first,
        doc.layers.get("NOCOLOUR").dxf.handle: without(62),
        doc.linetypes.get("DASHED2").dxf.handle: without(3),
        doc.styles.get("PLAIN").dxf.handle: without(40, 41, 50, 71, 42),
        polyline.dxf.handle: without(10, 20, 30),
        polyline.seqend.dxf.handle: without(8),
        doc.block_records.get("BLANKNAME").dxf.handle: blkrefs,
    })
    patched("as_read.dxf", [(b"\nCafeX\n", b"\nCaf\\U+00e9\n"), (b"\nBLANKNAME\n", b"\n \n"),
                            (b"\n*Model_Space\n", b"\n*MODEL_SPACE\n")])


def lwpolyline_z():
    # An LWPOLYLINE whose vertices give their own z (30), and entities the
    # host keeps as the file has them with points given in 2D.
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    polyline = msp.add_lwpolyline([(0, 0), (4, 0), (4, 3)], dxfattribs={"elevation": 2.0})
    msp.add_mtext("2D", dxfattribs={"char_height": 2.5, "insert": (1, 1)})
    msp.add_ellipse((5, 5), major_axis=(3, 0), ratio=0.5)
    doc.saveas("lwpolyline_z.dxf")

    def with_z(groups):
        out, z = [], iter(["7.5", "0.0", "-1.25"])
        for code, value in groups:
            out.append((code, value))
            if code.strip() == "20":
                out.append((" 30", next(z)))
        return out

    edited("lwpolyline_z.dxf", {polyline.dxf.handle: with_z})
    patched("lwpolyline_z.dxf", [(b" 20\n1.0\n 30\n0.0\n", b" 20\n1.0\n"), (b" 20\n5.0\n 30\n0.0\n", b" 20\n5.0\n")])


if __name__ == "__main__":
    code_pages()
    values()
    spline_ac1006()
    points_in_2d()
    r14_objects()
    no_version_layouts()
    tables_alone()
    as_read()
    lwpolyline_z()
