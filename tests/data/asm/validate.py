#!/usr/bin/python3
"""Validates Allotrope Simple Model plate-reader documents offline.

    validate.py DOCUMENT.json...

For each document: the errors against the plate-reader schema as a whole, and
the errors of every measurement document against the absorbance
point-detector definition (a document can pass as a whole while its
absorbance is missing or has another unit, since measurements match "any of"
several detector types). Prints one JSON object per document on a line:
{"errors": [...], "measurementErrors": [...], "measurements": N}.
"""
import glob
import json
import os
import sys

from jsonschema import Draft202012Validator, RefResolver

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = "http://purl.allotrope.org/json-schemas/adm/plate-reader/REC/2025/03/plate-reader.schema"
POINT = ("http://purl.allotrope.org/json-schemas/adm/absorbance/REC/2025/03/"
         "absorbance-point-detector.schema#/$defs/measurementDocumentItems")


def main():
    store = {}
    for name in glob.glob(os.path.join(HERE, "schemas", "*.json")):
        with open(name, encoding="utf-8") as f:
            schema = json.load(f)
        store[schema["$id"]] = schema
    root = store[ROOT]
    resolver = RefResolver.from_schema(root, store=store)
    whole = Draft202012Validator(root, resolver=resolver)
    point = Draft202012Validator({"$ref": POINT}, resolver=resolver)
    for path in sys.argv[1:]:
        with open(path, encoding="utf-8") as f:
            doc = json.load(f)
        errors = [f"{list(e.absolute_path)}: {e.message}" for e in whole.iter_errors(doc)]
        measurement_errors = []
        count = 0
        for plate in doc.get("plate reader aggregate document", {}).get("plate reader document", []):
            for m in plate.get("measurement aggregate document", {}).get("measurement document", []):
                count += 1
                measurement_errors += [f"{m.get('measurement identifier')}: {e.message}"
                                       for e in point.iter_errors(m)]
        print(json.dumps({"errors": errors[:20], "measurementErrors": measurement_errors[:20],
                          "measurements": count}))


if __name__ == "__main__":
    main()
