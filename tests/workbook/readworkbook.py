"""Reads a workbook as a spreadsheet program would and prints what it holds as JSON, for
the workbook tests to check: the document properties, every sheet with its visibility,
frozen cell, filter range, last row, column widths, the first rows' cells (type, value
and number format) and its charts (series references, axis titles).

    python3 readworkbook.py FILE.xlsx [ROWS]
"""
import datetime
import json
import re
import sys
import zipfile
import xml.etree.ElementTree as ET

import openpyxl

NS = {
    "c": "http://schemas.openxmlformats.org/drawingml/2006/chart",
    "a": "http://schemas.openxmlformats.org/drawingml/2006/main",
    "r": "http://schemas.openxmlformats.org/package/2006/relationships",
    "m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main",
}


def cell(c):
    v = c.value
    if v is None:
        return None
    if isinstance(v, bool):
        kind = "b"
    elif isinstance(v, (int, float)):
        kind = "n"
    elif isinstance(v, (datetime.datetime, datetime.time)):
        kind = "d"
        v = v.isoformat()
    else:
        kind = "s"
    return {"t": kind, "v": v, "f": c.number_format}


def charts_by_sheet(path):
    """Sheet name -> the charts its drawing holds (read from the package, as openpyxl
    does not load charts)."""
    z = zipfile.ZipFile(path)
    book = ET.fromstring(z.read("xl/workbook.xml"))
    rels = ET.fromstring(z.read("xl/_rels/workbook.xml.rels"))
    target = {r.get("Id"): r.get("Target") for r in rels}
    rid = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}id"
    out = {}
    for sheet in book.find("m:sheets", NS):
        sheet_file = "xl/" + target[sheet.get(rid)]
        rel_file = re.sub(r"([^/]+)$", r"_rels/\1.rels", sheet_file)
        charts = []
        if rel_file in z.namelist():
            for r in ET.fromstring(z.read(rel_file)):
                if r.get("Type").endswith("/drawing"):
                    drawing = "xl/" + r.get("Target").replace("../", "")
                    drel = re.sub(r"([^/]+)$", r"_rels/\1.rels", drawing)
                    for d in ET.fromstring(z.read(drel)):
                        if d.get("Type").endswith("/chart"):
                            charts.append(chart("xl/" + d.get("Target").replace("../", ""), z))
        out[sheet.get("name")] = charts
    return out


def chart(name, z):
    root = ET.fromstring(z.read(name))
    kinds = [e.tag.split("}")[1] for e in root.find(".//c:plotArea", NS)
             if e.tag.endswith("Chart")]
    series = []
    for s in root.iter("{%s}ser" % NS["c"]):
        series.append({
            "name": s.findtext("c:tx/c:strRef/c:f", default="", namespaces=NS),
            "x": s.findtext("c:xVal/c:numRef/c:f", default="", namespaces=NS),
            "y": s.findtext("c:yVal/c:numRef/c:f", default="", namespaces=NS),
        })
    titles = []
    for ax in root.find(".//c:plotArea", NS):
        if ax.tag.endswith("Ax"):
            titles.append("".join(t.text or "" for t in ax.iterfind("c:title//a:t", NS)))
    return {"kinds": kinds, "series": series, "axisTitles": titles}


def main():
    path = sys.argv[1]
    rows = int(sys.argv[2]) if len(sys.argv) > 2 else 8
    charts = charts_by_sheet(path)
    book = openpyxl.load_workbook(path, read_only=True)
    sheets = []
    for ws in book.worksheets:
        first = [[cell(c) for c in row] for row in ws.iter_rows(max_row=rows)]
        sheets.append({
            "name": ws.title,
            "state": ws.sheet_state,
            "maxRow": ws.max_row,
            "rows": first,
            "charts": charts.get(ws.title, []),
        })
    # Frozen panes, filters and widths need the full reader; only for small workbooks.
    full = openpyxl.load_workbook(path) if sum(s["maxRow"] for s in sheets) < 20000 else None
    for s in sheets:
        if full is not None:
            ws = full[s["name"]]
            s["freeze"] = ws.freeze_panes
            s["filter"] = ws.auto_filter.ref
            s["widths"] = {k: d.width for k, d in ws.column_dimensions.items() if d.width}
    props = book.properties
    print(json.dumps({"title": props.title, "creator": props.creator, "sheets": sheets}))


main()
