#!/usr/bin/python3
"""schema_check.py SCHEMA FILE: every line of FILE (one JSON object each) is valid against the
schema as it is, and once more with every described object closed to other members. Prints the
first misfit and exits 1, else one line with the kinds of result seen."""
import copy
import json
import sys

import jsonschema


def closed(node):
    if isinstance(node, dict):
        if "properties" in node:
            node["additionalProperties"] = False
        for value in node.values():
            closed(value)
    elif isinstance(node, list):
        for value in node:
            closed(value)
    return node


def branch_of(result):
    """The name of the schema's definition a result belongs to."""
    return "error" if "error" in result else str(result.get("command"))


def main(schema_path, results_path):
    schema = json.load(open(schema_path))
    jsonschema.Draft202012Validator.check_schema(schema)
    strict = closed(copy.deepcopy(schema))
    kinds = set()
    for line in open(results_path):
        result = json.loads(line)
        name = branch_of(result)
        for form, checked in (("schema", schema), ("closed schema", strict)):
            if jsonschema.Draft202012Validator(checked).is_valid(result):
                continue
            if name not in schema["$defs"]:
                print(f"FAIL: the schema has no result of the command {name}")
                return 1
            # Said against the result's own branch, where the error has a place.
            branch = dict(checked, oneOf=[{"$ref": "#/$defs/" + name}])
            error = jsonschema.exceptions.best_match(
                jsonschema.Draft202012Validator(branch).iter_errors(result))
            print(f"FAIL: {name} does not fit the {form}: {error.json_path}: "
                  f"{error.message[-200:]}")
            return 1
        members = result["error"] if name == "error" else result
        kinds.add((name, tuple(sorted(k for k, v in members.items() if v is None))))
    print(f"{len(kinds)} kinds of result fit the schema")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
