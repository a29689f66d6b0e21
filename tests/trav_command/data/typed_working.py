#!/usr/bin/env python3
"""Works out typed traverse entries apart from the C++ code.

    typed_working.py bearings VALUE...
        For each bearing text as a user types it or a file holds it, one line:
        "VALUE taken D.MMSS X Y" (the whole-circle bearing kept, reverse
        applied, and the end of a 100 m leg from (1000, 2000)), or
        "VALUE refused".

    typed_working.py stations ENTRY...
        Entries "P:n:x:y" (a fixed station), "T:from:to:bearing:distance"
        (a leg) and "R:from:to:bearing:distance" (a radiation), in the order
        typed. Prints the station labels a traverse drawing shows, one
        "n@x,y" a line (3 decimals): the first station, then the end of every
        leg and radiation, each from the place its from-station has. A later
        "P" (a route closed on a picked point) fixes its station there, as the
        place legs from it start from, without a label of its own.

    typed_working.py branch X Y LEG...
        An open traverse from station 1 at (X, Y), legs "from:to:bearing:distance"
        in the order entered. The main line is the chain entered from station 1,
        each leg from the station the one before reached; a leg from an earlier
        station starts a spur. Prints the main line's stations, each spur's
        stations, the ML bearing and distance from station 1 to the main line's
        end, the main line's length and the area of its polygon (shapely).

Bearing rule: degrees, a point, two digits of minutes, two of seconds and
then parts of a second; minutes and seconds as written below 60; the bearing
rounded half up to the whole second; 360d00'00" is north; a leading "-" means
the reverse bearing. Positions use the traverse computation's pi.
"""
import math
import re
import sys
from decimal import ROUND_HALF_UP, Decimal

PI = 3.1415926535
CIRCLE = 360 * 3600


def read_bearing(text):
    """Whole-circle bearing in whole seconds, or None when refused."""
    t = text.strip()
    reverse = t.startswith("-")
    body = t[1:] if t[:1] in "+-" else t
    if not re.fullmatch(r"\d*(\.\d*)?", body) or not re.search(r"\d", body):
        return None
    whole, _, frac = body.partition(".")
    frac = frac.ljust(4, "0")
    minutes = int(frac[:2])
    seconds = Decimal(frac[2:4] + "." + (frac[4:] or "0"))
    if minutes >= 60 or seconds >= 60:
        return None
    total = int(whole or "0") * 3600 + minutes * 60 + int(seconds.quantize(Decimal(1), rounding=ROUND_HALF_UP))
    if total > CIRCLE:
        return None
    total %= CIRCLE
    if reverse:
        total = (total + 180 * 3600) % CIRCLE
    return total


def dms_text(total):
    degrees, rest = divmod(total, 3600)
    minutes, seconds = divmod(rest, 60)
    return "%d.%02d%02d" % (degrees, minutes, seconds)


def step(total, distance, x, y):
    radians = total / 3600.0 * (1 / 180.0) * PI
    return x + distance * math.sin(radians), y + distance * math.cos(radians)


def bearings(values):
    for value in values:
        total = read_bearing(value)
        if total is None:
            print("%s refused" % value)
            continue
        x, y = step(total, 100.0, 1000.0, 2000.0)
        print("%s taken %s %.3f %.3f" % (value, dms_text(total), x, y))


def stations(entries):
    places = {}
    labels = []
    for entry in entries:
        f = entry.split(":")
        if f[0] == "P":
            number, x, y = int(f[1]), float(f[2]), float(f[3])
            if not places:
                labels.append((number, (x, y)))
            places[number] = (x, y)
            continue
        start = places[int(f[1])]
        end = step(read_bearing(f[3]), float(f[4]), *start)
        places.setdefault(int(f[2]), end)
        labels.append((int(f[2]), end))
    for number, (x, y) in labels:
        print("%d@%.3f,%.3f" % (number, x, y))


def branch(x, y, legs):
    from shapely.geometry import Polygon

    places = {1: (x, y)}
    parsed = []
    for leg in legs:
        a, b, bearing, distance = leg.split(":")
        parsed.append((int(a), int(b), float(distance)))
        places.setdefault(int(b), step(read_bearing(bearing), float(distance), *places[int(a)]))
    main = [1]
    spurs = []
    for a, b, _ in parsed:
        if a == main[-1] and not spurs:
            main.append(b)
        elif spurs and spurs[-1][-1] == a:
            spurs[-1].append(b)
        else:
            spurs.append([a, b])
    length = sum(d for a, b, d in parsed if b in main[1:])
    end = places[main[-1]]
    dx, dy = end[0] - x, end[1] - y
    ml_seconds = int(round((math.degrees(math.atan2(dx, dy)) % 360.0) * 3600))
    print("main " + "-".join(map(str, main)))
    for spur in spurs:
        print("spur " + "-".join(map(str, spur)))
    print(",,ML:%s,%.3f " % (dms_text(ml_seconds % CIRCLE), math.hypot(dx, dy)))
    print("length %.3f" % length)
    print("Loop 0 Area=%.3f" % Polygon([places[n] for n in main]).area)
    for n in sorted(places):
        print("place %d %.6f %.6f" % (n, places[n][0], places[n][1]))


def main():
    mode, args = sys.argv[1], sys.argv[2:]
    if mode == "bearings":
        bearings(args)
    elif mode == "stations":
        stations(args)
    else:
        branch(float(args[0]), float(args[1]), args[2:])


if __name__ == "__main__":
    main()
