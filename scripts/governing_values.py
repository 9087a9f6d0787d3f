#!/usr/bin/env python3
"""Prints the governing values of a run, read back from its results file.

    governing_values.py RESULTS.json

For each analysis the run holds: the largest and the most negative moment
and the largest reaction, with where they act (and, for trucks, which
truck). Moments are positive for tension on the bottom, reactions positive
upward, as in the report. Dead load, prestressing and settlement give their
moments at the joints only (the member end forces and the prestressing
table), so a larger value between two joints is not seen. Only the standard
library is used. Exit status 0, or 1 when the file cannot be read or is not
a results file.
"""
import json
import sys


def fixed(value, decimals=1):
    text = f"{value:.{decimals}f}"
    # A value that rounds to nothing has no sign.
    return text[1:] if text.startswith("-") and float(text) == 0 else text


def first_extreme(items, key, larger):
    """The first item whose key, as printed, is the extreme, or None. Values that print alike
    are ties, and a later tie does not replace the first (as in the programs' own searches),
    so a symmetrical bridge names its left-hand half."""
    best = best_value = None
    for item in items:
        value = key(item)
        if value is None:
            continue
        value = float(fixed(value))
        if best is None or (value > best_value if larger else value < best_value):
            best, best_value = item, value
    return best


def all_alike(items, key):
    return len({fixed(key(item)) for item in items if key(item) is not None}) == 1


class Table:
    """Rows of analysis, quantity, value, unit and where, printed in aligned columns."""

    def __init__(self):
        self.rows = []
        self.notes = []

    def add(self, analysis, quantity, value, unit, where):
        self.rows.append((analysis, quantity, fixed(value), unit, where))

    def print(self):
        if not self.rows:
            print("  (the results hold no analysis)")
        wide = [max(len(row[i]) for row in self.rows) for i in range(4)] if self.rows else []
        shown = None
        for analysis, quantity, value, unit, where in self.rows:
            if analysis != shown:
                print(f"  {analysis}")
                shown = analysis
            print(f"    {quantity:<{wide[1]}}  {value:>{wide[2]}} {unit:<{wide[3]}}  {where}".rstrip())
        if self.notes:
            print()
            for note in self.notes:
                print(note)


def joint_place(joint, x_of):
    x = x_of.get(joint)
    return f"joint {joint}" + (f" (x = {fixed(x)} m)" if x is not None else "")


def point_place(row):
    """A truck table's point: a joint, or a point inside a member."""
    if "joint" in row:
        return f"joint {row['joint']} (x = {fixed(row['x'])} m)"
    return f"x = {fixed(row['x'])} m"


def add_trucks(table, trucks):
    moments = [(truck, row) for truck in trucks for row in truck["moments"]["rows"]]
    reactions = [(truck, row) for truck in trucks for row in truck["reactions"]["rows"]]
    named = lambda truck: f"truck {truck['truck']} {truck['name']}"
    most = first_extreme(moments, lambda tr: tr[1]["maxMoment"], True)
    if most:
        table.add("trucks", "largest moment", most[1]["maxMoment"], "kN.m", f"{point_place(most[1])}, {named(most[0])}")
    least = first_extreme(moments, lambda tr: tr[1]["minMoment"], False)
    if least:
        table.add("trucks", "most negative moment", least[1]["minMoment"], "kN.m",
                  f"{point_place(least[1])}, {named(least[0])}")
    react = first_extreme(reactions, lambda tr: tr[1]["maxReaction"], True)
    if react:
        table.add("trucks", "largest reaction", react[1]["maxReaction"], "kN",
                  f"{point_place(react[1])}, {named(react[0])}")


def add_lane(table, lane, x_of):
    rows = lambda name: lane.get(name, {}).get("rows", [])
    positive = first_extreme(rows("positiveMoments"), lambda r: r["moment"], True)
    if positive:
        table.add("lane loading", "largest moment", positive["moment"], "kN.m",
                  f"span {positive['span']}, {fixed(positive['location'])} m from its left end")
    negative = first_extreme(rows("negativeMoments"), lambda r: r["moment"], False)
    if negative:
        table.add("lane loading", "most negative moment", negative["moment"], "kN.m", joint_place(negative["joint"], x_of))
    react = first_extreme(rows("reactions"), lambda r: r["reaction"], True)
    if react:
        table.add("lane loading", "largest reaction", react["reaction"], "kN", joint_place(react["joint"], x_of))


def joint_moments(end_forces):
    """The bending moment at each joint (tension on the bottom positive), in joint order, from
    the member end forces. These act on the member, counterclockwise positive: the beam's
    moment is minus the end moment at a member's start and plus it at its end. The first
    member end at a joint gives its value."""
    moments = {}
    for row in end_forces["rows"]:
        moments.setdefault(row["joint"], -row["moment"] if row["joint"] == row["member"] else row["moment"])
    return sorted(moments.items())


def add_extremes(table, analysis, what, unit, items, key, where, by_size, most_negative, everywhere):
    """The largest value of `what` (and the most negative one), or the largest by size; a value
    that is the same everywhere is said to be so."""
    if not items:
        return
    if all_alike(items, key):
        table.add(analysis, what, key(items[0]), unit, everywhere)
        return
    if by_size:
        big = first_extreme(items, lambda item: abs(key(item)), True)
        table.add(analysis, f"largest {what} (by size)", key(big), unit, where(big))
        return
    most = first_extreme(items, key, True)
    table.add(analysis, f"largest {what}", key(most), unit, where(most))
    if most_negative:
        least = first_extreme(items, key, False)
        table.add(analysis, f"most negative {what}", key(least), unit, where(least))


def add_joint_results(table, analysis, section, x_of, by_size):
    if "memberEndForces" in section:
        add_extremes(table, analysis, "moment", "kN.m", joint_moments(section["memberEndForces"]), lambda jm: jm[1],
                     lambda jm: joint_place(jm[0], x_of), by_size, True, "the same at every joint")
    if "reactions" in section:
        add_extremes(table, analysis, "reaction", "kN", section["reactions"]["rows"], lambda r: r["reaction"],
                     lambda r: joint_place(r["joint"], x_of), by_size, False, "the same at every support")


def add_prestress(table, prestress, x_of):
    if "note" in prestress:
        table.notes.append(f"Prestressing was asked for but not done: {prestress['note'].strip('! ')}.")
        return
    rows = prestress.get("moments", {}).get("rows", [])
    for column, quantity in (("secondaryMoment", "secondary moment"), ("totalMoment", "total moment")):
        row = first_extreme(rows, lambda r: abs(r[column]), True)
        if row:
            table.add("prestressing", f"{quantity} (by size)", row[column], "kN.m", joint_place(row["joint"], x_of))
    if rows:
        table.notes.append("Prestressing moments are those of a jacking force of 1000 kN.")


def main(argv):
    if len(argv) != 2:
        print("usage: governing_values.py RESULTS.json", file=sys.stderr)
        return 1
    try:
        with open(argv[1], encoding="utf-8") as f:
            results = json.load(f)
    except (OSError, ValueError) as error:
        print(f"governing_values.py: cannot read \"{argv[1]}\": {error}", file=sys.stderr)
        return 1
    if not isinstance(results, dict) or results.get("format") != "orvald-results":
        print(f"governing_values.py: \"{argv[1]}\" is not a results file of the programs", file=sys.stderr)
        return 1

    x_of = {row["joint"]: row["x"] for row in results.get("model", {}).get("joints", {}).get("rows", [])}
    table = Table()
    if results.get("trucks"):
        add_trucks(table, results["trucks"])
    if "laneLoading" in results:
        add_lane(table, results["laneLoading"], x_of)
    if "deadLoad" in results:
        add_joint_results(table, "dead load", results["deadLoad"], x_of, by_size=False)
    if "prestress" in results:
        add_prestress(table, results["prestress"], x_of)
    if "settlement" in results:
        add_joint_results(table, "settlement", results["settlement"], x_of, by_size=True)
    at_joints = [name for key, name in (("deadLoad", "dead load"), ("prestress", "prestressing"),
                                        ("settlement", "settlement")) if key in results]
    if at_joints:
        listed = " and ".join([", ".join(at_joints[:-1]), at_joints[-1]] if len(at_joints) > 1 else at_joints)
        table.notes.insert(0, f"The {listed} values are those at the joints.")

    run = results.get("run", {})
    if run.get("status") != "complete":
        stop = f": {run['stop']}" if run.get("stop") else ""
        table.notes.append(f"The run did not finish ({run.get('status', 'no status')}){stop}")
        table.notes.append("The values above are those of the analyses it finished.")

    print(f"Governing values, read back from {argv[1]}")
    print("(moments positive for tension on the bottom, reactions positive upward):")
    print()
    table.print()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
