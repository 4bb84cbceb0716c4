"""Checks the JSON datalogger-cli prints for scripts, read from stdin, with Python's own
json module: numbers are numbers, times ISO 8601 with their UTC offset, readings carry an
explicit state with a null value where there is no number.

    python3 checkjson.py show|list|samples < output
"""
import json
import re
import sys

ISO = re.compile(r"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d$")
STATES = {"valid", "overload", "invalid"}


def fail(text):
    sys.exit("checkjson: " + text)


def number(v, where):
    # bool is an int in Python; a flag is no number.
    if isinstance(v, bool) or not isinstance(v, (int, float)):
        fail(f"{where}: {v!r} is not a number")


def integer(v, where):
    number(v, where)
    if v != int(v):
        fail(f"{where}: {v!r} is not a whole number")


def time(v, where, nullable=False):
    if v is None and nullable:
        return
    if not isinstance(v, str) or not ISO.match(v):
        fail(f"{where}: {v!r} is not an ISO 8601 time with UTC offset")


def reading(r, where):
    if r.get("state") not in STATES:
        fail(f"{where}: state {r.get('state')!r}")
    for key in ("value", "baseValue"):
        if r["state"] == "valid":
            number(r[key], f"{where}.{key}")
        elif r[key] is not None:
            fail(f"{where}.{key}: {r[key]!r} beside state {r['state']}")


def channel_identity(c, where):
    integer(c["channel"], where + ".channel")
    if not isinstance(c["name"], str) or not c["name"]:
        fail(where + ".name")


def check_show(doc):
    for key in ("instrument", "model", "serialNumber"):
        if not isinstance(doc[key], str):
            fail(key)
    integer(doc["sampleCount"], "sampleCount")
    integer(doc["segmentCount"], "segmentCount")
    for s in doc["segments"]:
        w = f"segment {s['segment']}"
        for key in ("segment", "sampleCount", "intervalSeconds", "logTimeSeconds"):
            integer(s[key], f"{w}.{key}")
        time(s["start"], w + ".start", nullable=s["sampleCount"] == 0)
        time(s["end"], w + ".end", nullable=s["sampleCount"] == 0)
        for i, c in enumerate(s["channels"]):
            cw = f"{w} channel {i}"
            channel_identity(c, cw)
            if c["channel"] != i:
                fail(cw + ": index")
            for key in ("unit", "baseUnit"):
                if not isinstance(c[key], str):
                    fail(f"{cw}.{key}")
            for key in ("maximum", "minimum", "average"):
                reading(c[key], f"{cw}.{key}")
            for key in ("maximum", "minimum"):
                if c[key]["state"] == "valid":
                    integer(c[key]["sample"], f"{cw}.{key}.sample")
                    time(c[key]["time"], f"{cw}.{key}.time")
            for key in ("highAlarm", "lowAlarm"):
                if not isinstance(c[key]["enabled"], bool):
                    fail(f"{cw}.{key}.enabled")
                integer(c[key]["value"], f"{cw}.{key}.value")
            temperature = c["unit"] in ("\u00b0C", "\u00b0F", "K")
            if ("meanKineticTemperature" in c) != temperature:
                fail(f"{cw}.meanKineticTemperature: only and always for temperature units")
            if c.get("meanKineticTemperature") is not None:
                number(c["meanKineticTemperature"], f"{cw}.meanKineticTemperature")
            enabled = c["highAlarm"]["enabled"] or c["lowAlarm"]["enabled"]
            if ("alarmEvaluation" in c) != enabled:
                fail(f"{cw}.alarmEvaluation: only and always with an enabled alarm")
            if enabled:
                e = c["alarmEvaluation"]
                for key in ("secondsAboveHigh", "secondsBelowLow", "excursionCount",
                            "longestExcursionSeconds"):
                    integer(e[key], f"{cw}.alarmEvaluation.{key}")
                if e["longestExcursionSeconds"] > e["secondsAboveHigh"] + e["secondsBelowLow"]:
                    fail(f"{cw}.alarmEvaluation: longest excursion beyond the total")
                if (e["excursionCount"] == 0) != (e["longestExcursionSeconds"] == 0) and \
                        s["intervalSeconds"] != 0:
                    fail(f"{cw}.alarmEvaluation: excursions without a longest one")


def check_list(rows):
    if not isinstance(rows, list):
        fail("not an array")
    for r in rows:
        for key in ("instrument", "model", "serialNumber", "devicePath"):
            if not isinstance(r[key], str):
                fail(key)
        integer(r["port"], "port")
        integer(r["lineSpeed"], "lineSpeed")
        for c in r["channels"]:
            channel_identity(c, r["instrument"])
            if not all(isinstance(u, str) for u in c["units"]):
                fail(r["instrument"] + " units")


def check_samples(lines):
    count = 0
    for n, line in enumerate(lines, 1):
        s = json.loads(line)
        integer(s["segment"], f"line {n} segment")
        integer(s["sample"], f"line {n} sample")
        time(s["time"], f"line {n} time")
        for c in s["channels"]:
            channel_identity(c, f"line {n}")
            reading(c, f"line {n} channel {c['channel']}")
        count += 1
    if count == 0:
        fail("no samples")


def main():
    mode = sys.argv[1]
    text = sys.stdin.read()
    if mode == "samples":
        check_samples(text.splitlines())
    elif mode == "show":
        check_show(json.loads(text))
    elif mode == "list":
        check_list(json.loads(text))
    else:
        fail("unknown mode " + mode)


if __name__ == "__main__":
    main()
