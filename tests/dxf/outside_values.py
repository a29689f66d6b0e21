#!/usr/bin/python3
"""What two outside readers take from a drawing file, compared between the
file a drawing was opened from and the file the host saved: ezdxf's header
variables, table records and entities (every attribute it reads, model space,
paper space and blocks in their order), and GDAL's features (geometry with its
dimension, and every field).

    outside_values.py SOURCE SAVED

Exit 0 when both readers take the same values from both files; 1 with each
difference on a line of its own; 2 when a reader cannot read the saved file
(one that cannot read the source is said on standard error and left out). Reals are
compared exactly: a save must give back the same numbers.
"""

import re
import sys

import ezdxf
from osgeo import gdal, ogr

gdal.UseExceptions()
gdal.PushErrorHandler("CPLQuietErrorHandler")

# Set by a save whatever the drawing holds, or kept for the file only.
SKIPPED_ATTRIBS = {"handle", "owner", "reactors"}
# (ezdxf sets the dates of creation anew as it reads a file of R12; dxf_groups.py
# compares every header value as the file has it.)
SKIPPED_HEADER = {"$HANDSEED", "$ACADVER", "$TDUPDATE", "$TDUUPDATE", "$TDCREATE", "$TDUCREATE"}


def _value(value):
    if hasattr(value, "xyz") or type(value).__name__ in ("Vec3", "Vec2"):
        return tuple(float(c) for c in value)
    if isinstance(value, (list, tuple)):
        return tuple(_value(v) for v in value)
    return value


def _entity(entity):
    attribs = {k: _value(v) for k, v in entity.dxf.all_existing_dxf_attribs().items() if k not in SKIPPED_ATTRIBS}
    more = []
    kind = entity.dxftype()
    if kind == "LWPOLYLINE":
        more = [tuple(p) for p in entity.get_points("xyseb")]
    elif kind == "POLYLINE":
        more = [_value(v.dxf.location) for v in entity.vertices]
    elif kind == "MTEXT":
        more = [entity.text]
    elif kind == "SPLINE":
        more = [[_value(p) for p in entity.control_points], list(entity.knots)]
    if entity.xdata is not None and entity.xdata.data:
        more.append(sorted((app, tuple((t.code, _value(t.value)) for t in entity.get_xdata(app)))
                           for app in entity.xdata.data))
    return (kind, sorted(attribs.items()), more)


def _record(record):
    # What a save adds to a record (groups it needs, links to objects ezdxf
    # makes for a file that lacks them) is bookkeeping: compared are the
    # values of the attributes, each against the other file's.
    return {k: _value(v) for k, v in record.dxf.all_existing_dxf_attribs().items()
            if k not in SKIPPED_ATTRIBS and k != "name" and not k.endswith("_handle")}


def ezdxf_values(path):
    doc = ezdxf.readfile(path)
    with open(path, "rb") as f:
        given = set(re.findall(rb"\n\s*9\r?\n(\$\w+)", f.read()))
    values = {}
    for name in sorted(doc.header.varnames()):
        if name not in SKIPPED_HEADER and name.encode() in given:
            values["header " + name] = _value(doc.header[name])
    for table in ("layers", "linetypes", "styles", "appids"):
        for record in getattr(doc, table):
            for key, value in _record(record).items():
                values["%s %s %s" % (table, record.dxf.name.upper(), key)] = value
    for block in doc.blocks:
        label = block.name.upper() if not block.name.upper().startswith("*PAPER_SPACE") else block.name.upper()
        values["block %s base" % label] = _value(block.block.dxf.base_point)
        for i, entity in enumerate(block):
            values["block %s entity %d" % (label, i)] = _entity(entity)
    return values


def gdal_values(path):
    source = ogr.Open(path)
    values = {}
    for layer in source:
        for i, feature in enumerate(layer):
            geometry = feature.GetGeometryRef()
            fields = {feature.GetFieldDefnRef(k).GetName(): feature.GetField(k) for k in range(feature.GetFieldCount())}
            fields.pop("EntityHandle", None)
            # The subclass markers a file before AC1015 gains are bookkeeping.
            fields.pop("SubClasses", None)
            values["feature %d" % i] = (geometry.ExportToIsoWkt() if geometry else None, sorted(fields.items()))
    return values


def compare(label, before, after):
    differences = []
    for key in sorted(set(before) | set(after)):
        if key not in after:
            differences.append("%s: %s is missing" % (label, key))
        elif key not in before:
            # Header variables and table records the format needs are bookkeeping.
            if not key.startswith(("header ", "layers ", "linetypes ", "styles ", "appids ")):
                differences.append("%s: %s is added" % (label, key))
        elif repr(before[key]) != repr(after[key]):
            differences.append("%s: %s was %r, is %r" % (label, key, before[key], after[key]))
    return differences


def main(argv):
    if len(argv) != 3:
        print("usage: outside_values.py SOURCE SAVED", file=sys.stderr)
        return 2
    differences = []
    for label, read in (("ezdxf", ezdxf_values), ("GDAL", gdal_values)):
        try:
            before = read(argv[1])
        except Exception as error:  # nothing to compare with: said, not counted
            print("%s cannot read the source file: %s" % (label, error), file=sys.stderr)
            continue
        try:
            after = read(argv[2])
        except Exception as error:
            print("%s cannot read the saved file: %s" % (label, error))
            return 2
        differences += compare(label, before, after)
    for line in differences:
        print(line)
    return 1 if differences else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
