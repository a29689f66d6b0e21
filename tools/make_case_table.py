#!/usr/bin/env python3
"""Writes library/text_case_table.cpp: the upper- and lower-case mappings of
every code point, as python's own Unicode database gives them, for the text
tools' case change (library/text_case.cpp). Run from the repository's root:

    python3 tools/make_case_table.py > library/text_case_table.cpp

A code point that maps to one code point goes into runs of equal offset (every
code point of the run, or every other one, as the alternating upper and lower
letters of Latin Extended-A lie); one that maps to several (German sharp s to
"SS") is listed with its UTF-8 text.
"""
import sys
import unicodedata


def runs(pairs):
    """Groups (code point, offset) pairs into (first, last, offset, step)."""
    out = []
    for cp, delta in pairs:
        if out:
            first, last, d, step = out[-1]
            if d == delta and ((step in (0, 1) and cp == last + 1) or (step in (0, 2) and cp == last + 2)):
                out[-1] = (first, cp, d, cp - last)
                continue
        out.append((cp, cp, delta, 0))
    return [(first, last, d, step or 1) for first, last, d, step in out]


def utf8(text):
    return "".join("\\x%02X" % b for b in text.encode("utf-8"))


def main():
    simple = {"upper": [], "lower": []}
    special = {"upper": [], "lower": []}
    for cp in range(sys.maxunicode + 1):
        if 0xD800 <= cp <= 0xDFFF:
            continue
        ch = chr(cp)
        for way in ("upper", "lower"):
            mapped = getattr(ch, way)()
            if mapped == ch:
                continue
            if len(mapped) == 1:
                simple[way].append((cp, ord(mapped) - cp))
            else:
                special[way].append((cp, mapped))
    w = sys.stdout.write
    w("// The case mappings of every code point, from the Unicode character database\n")
    w("// (version %s), written by tools/make_case_table.py; do not edit by hand.\n" % unicodedata.unidata_version)
    w('#include "text_case_table.h"\n\n')
    w("// One entry a line, as written.\n// clang-format off\n")
    for way in ("upper", "lower"):
        table = runs(simple[way])
        w("const case_run_rec k_case_runs_%s[] = {\n" % way)
        for first, last, delta, step in table:
            w("    {0x%04X, 0x%04X, %d, %d},\n" % (first, last, delta, step))
        w("};\n")
        w("const size_t k_case_runs_%s_count = sizeof k_case_runs_%s / sizeof k_case_runs_%s[0];\n\n" % (way, way, way))
        w("const case_special_rec k_case_special_%s[] = {\n" % way)
        for cp, mapped in special[way]:
            w('    {0x%04X, "%s"},\n' % (cp, utf8(mapped)))
        w("};\n")
        w("const size_t k_case_special_%s_count = sizeof k_case_special_%s / sizeof k_case_special_%s[0];\n"
          % (way, way, way))
        if way == "upper":
            w("\n")
    w("// clang-format on\n")


main()
