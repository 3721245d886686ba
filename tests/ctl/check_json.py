#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Every --json output of orvanta-ctl, errors included, is one JSON document on standard output
that the shipped schema accepts; so is every backup file. Usage: check_json.py CTL SCHEMA"""
import json
import os
import subprocess
import sys
import tempfile

import jsonschema

ctl, schema_path = sys.argv[1], sys.argv[2]
with open(schema_path, encoding="utf-8") as f:
    schema = json.load(f)
jsonschema.Draft202012Validator.check_schema(schema)
validator = jsonschema.Draft202012Validator(schema)
failures = []


def check(document, what):
    errors = sorted(validator.iter_errors(document), key=lambda e: list(e.path))
    for e in errors[:3]:
        failures.append(f"{what}: {e.message} at {list(e.absolute_path)}")


with tempfile.TemporaryDirectory() as home:
    def run(args, code, extra_env=None, model="TX11A"):
        env = dict(os.environ, XDG_STATE_HOME=home, ORVANTA_BOARD_STATE=os.path.join(home, model + ".json"))
        env.pop("ORVANTA_SIMULATE", None)
        env.update(extra_env or {})
        p = subprocess.run([ctl] + args, cwd=home, env=env, capture_output=True, text=True, timeout=60)
        what = " ".join(args)
        if p.returncode != code:
            failures.append(f"{what}: exit {p.returncode}, expected {code}: {p.stderr.strip()}")
        try:
            document = json.loads(p.stdout)
        except ValueError as e:
            failures.append(f"{what}: standard output is not one JSON document ({e}): {p.stdout[:200]!r}")
            return None
        check(document, what)
        if code != 0 and "error" not in document and "mismatches" not in document:
            failures.append(f"{what}: a failure without an error member")
        if (extra_env or {}).get("ORVANTA_BOARD_UNPLUG_AFTER") and not document.get("error", {}).get("written"):
            failures.append(f"{what}: a partial change without what was written")
        return document

    for model in ("TX11A", "NR22A"):
        sim = ["--json", "--simulate=" + model]
        for args in (["set", "travel", "Q..E", "1.25"], ["set", "rt", "S,D", "0.50", "0.40"],
                     ["set", "multicode", "Esc", "1.0=A", "3.5=B"], ["set", "antishake", "high"],
                     ["set", "rate", "4k"], ["info"], ["get", "all"], ["get", "rt", "S,A"],
                     ["get", "antishake"], ["get", "multicode", "Esc"], ["profile", "save", "2"],
                     ["calibrate", "Q"], ["reset"], ["doctor"]):
            run(sim + args, 0, model=model)
        if model == "TX11A":
            run(sim + ["set", "light", "breathing", "--colour", "#102030", "--brightness", "5"], 0, model=model)
        else:
            run(sim + ["set", "light", "static"], 2, model=model)
        backup = os.path.join(home, model + "-backup.json")
        run(sim + ["backup", backup], 0, model=model)
        with open(backup, encoding="utf-8") as f:
            check(json.load(f), "the backup file of the " + model)
        run(sim + ["backup", "-"], 0, model=model)
        run(sim + ["restore", backup, "--dry-run"], 0, model=model)
        run(sim + ["factory-restore", "--yes"], 0, model=model)
        # Unplugged after the reads (modes, actuation points, every key's codes, debounce,
        # polling rate) and the first two frames of the plan.
        keys = 104 if model == "NR22A" else 68
        run(sim + ["restore", backup], 1, {"ORVANTA_BOARD_UNPLUG_AFTER": str(keys + 6)}, model=model)
        run(sim + ["restore", backup], 0, model=model)

    sim = ["--json", "--simulate"]
    with open(os.path.join(home, "damaged.json"), "w") as f:
        f.write("{")
    for args, code, env in (
        (["--json", "--verbose", "info"], 2, None),
        (["--json", "--simulate=XY1", "info"], 2, None),
        (["--json"], 2, None),
        (["--json", "frobnicate"], 2, None),
        (sim + ["set", "--bogus"], 2, None),
        (sim + ["set", "travel", "Foo", "1.00"], 2, None),
        (sim + ["set", "travel", "Q", "9.00"], 2, None),
        (sim + ["set", "rt", "Q", "0.00", "0.30"], 2, None),
        (sim + ["factory-restore"], 2, None),
        (sim + ["restore", "/dev/zero"], 2, None),
        (sim + ["restore", os.path.join(home, "damaged.json")], 2, None),
        (sim + ["backup", "/dev/null"], 2, None),
        (sim + ["set", "travel", "Q", "0.30"], 1, {"ORVANTA_BOARD_IGNORE_WRITES": "1"}),
        # Unplugged half-way: what was written before goes with the error.
        (sim + ["set", "rt", "Q..E", "0.30", "0.40"], 1, {"ORVANTA_BOARD_UNPLUG_AFTER": "4"}),
        (sim + ["set", "travel", "Q", "0.30"], 1, {"ORVANTA_BOARD_UNPLUG_AFTER": "1"}),
        (["--json", "info"], 3, None),
    ):
        run(args, code, env)

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("every --json output and backup matches the schema")
