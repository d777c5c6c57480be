#!/usr/bin/env python3
"""Every command that takes --json, over its outcomes, answers with one line
of JSON that the schema in docs/ accepts and whose status is the process's.

Usage: json_outcomes_test.py TRACCIATO SCHEMA. Skipped (77) where Debian's
python3-jsonschema is not installed.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

try:
    import jsonschema
except ImportError:
    print("python3-jsonschema is not installed")
    sys.exit(77)

TOOL, SCHEMA = sys.argv[1], sys.argv[2]
LINE, TRAIN = "Tarvo_Belmira_linea.txt", "Tarvo_Belmira_7351-.txt"
DOCUMENTS = ["--notes", "Tarvo_Belmira_7351_note.txt",
             "--slowdown-order", "Tarvo_Belmira_7351_rallentamenti.txt",
             "--timetable", "Tarvo_Belmira_7351_scheda_treno.txt"]

with open(SCHEMA, encoding="utf-8") as f:
    validator = jsonschema.Draft7Validator(json.load(f))
failures = []


def run(args, status, command=None, kind=None, check=None):
    """Runs the tool and checks its one object; returns it (None when broken)."""
    what = " ".join(args)
    done = subprocess.run([TOOL, *args, "--json"], capture_output=True, timeout=120)
    out = done.stdout.decode("utf-8")
    if out.count("\n") != 1 or not out.endswith("\n"):
        failures.append(f"{what}: not one line of JSON: {out!r}")
        return None
    try:
        obj = json.loads(out)
    except ValueError as e:
        failures.append(f"{what}: not JSON ({e}): {out!r}")
        return None
    problems = [e.message for e in validator.iter_errors(obj)]
    if problems:
        failures.append(f"{what}: against the schema: {problems}: {out}")
    if obj.get("status") != done.returncode:
        failures.append(f"{what}: status {obj.get('status')} but the process exits {done.returncode}")
    if done.returncode != status:
        failures.append(f"{what}: exits {done.returncode}, expected {status}: {out}")
    if obj.get("command") != (command or args[0]):
        failures.append(f"{what}: command {obj.get('command')!r}")
    error = obj.get("error") or {}
    if error.get("kind") != kind:
        failures.append(f"{what}: error kind {error.get('kind')!r}, expected {kind!r}: {out}")
    if check is not None:
        try:
            check(obj)
        except (AssertionError, KeyError, IndexError, StopIteration) as e:
            failures.append(f"{what}: {e}: {out}")
    return obj


def expect(condition, sentence):
    if not condition:
        raise AssertionError(sentence)


def write(name, data):
    with open(name, "wb") as f:
        f.write(data)


def read(name):
    with open(name, "rb") as f:
        return f.read()


def diagnostic_at(obj, line):
    return next(d for d in obj["diagnostics"] if d["line"] == line)


os.chdir(tempfile.mkdtemp())
run(["example"], 0, check=lambda o: expect(len(o["written"]) == 5 and
                                           o["written"][0] == "./" + LINE, "the five files"))
run(["example"], 2, kind="usage")

# Descriptions with a mistake each: a mistyped key (a warning), a signal
# placed twice (compile problem 16), a UTF-8 name followed by a field with a
# warning on the same line (so the columns tell bytes from characters).
train = read(TRAIN)
write("Bad_linea.txt", read(LINE))
write("Bad_1-.txt", train.replace(b"\nsegnale,    1850", b"\nsegnalle,    1850", 1))
write("Clash_linea.txt", read(LINE))
clash = b"segnale,    1850,   1, 5, 6,  0, 0,    1,  3,1,0, 0\r\n"
write("Clash_1-.txt", train.replace(clash, clash + clash, 1))
utf8_line = read(LINE).decode("cp1252").encode("utf-8")
write("Utf_linea.txt", utf8_line)
write("Utf_1-.txt", train.replace(
    b"0, BELMIRA", "0, BELMIRÀ,segnalle, 26000, 1, 4, 0,  0, 0,  0,  0,0,0, 0".encode("utf-8")))
write("Omega_linea.txt", utf8_line)
write("Omega_1-.txt", train + "- Ω\r\n".encode("utf-8"))


def compiled(o):
    expect(o["written"] == ["out/Tarvo_Belmira_linea.dat", "out/Tarvo_Belmira_7351.sim",
                            "out/Tarvo_Belmira_7351.dat"], "the three files under --out")


def mistyped_key(o):
    d = diagnostic_at(o, 25)
    expect(d["severity"] == "warning" and (d["column"], d["end_column"]) == (1, 9),
           "the mistyped key from column 1 to 9")


def signal_clash(o):
    verdict = o.get("compile", o)  # lint nests the compile's verdict
    expect(verdict["error_code"] == 16 and verdict["file"] == "Clash_1-.txt",
           "problem 16 in the train")
    d = next(d for d in o["diagnostics"] if d["severity"] == "error")
    expect(d["code"] == 16 and d["end_column"] is not None and d["end_column"] > d["column"],
           "the problem's field has an end")


def columns(expected):
    def check(o):
        d = next(d for d in o["diagnostics"] if "segnalle" in d["message"])
        expect((d["column"], d["end_column"]) == expected, f"the key at columns {expected}")
    return check


def encoding_error(o):
    d = o["diagnostics"][0]
    expect(d["file"] == "Omega_1-.txt" and d["line"] == 80 and d["column"] == 3,
           "the character's place")


# compile
run(["compile", LINE, TRAIN, "--out", "out"], 0, check=compiled)
run(["compile", "Bad_linea.txt", "Bad_1-.txt", "--out", "bad"], 0, check=mistyped_key)
run(["compile", "Bad_linea.txt", "Bad_1-.txt", "--out", "bad", "--strict"], 1)
run(["compile", "Clash_linea.txt", "Clash_1-.txt", "--out", "clash"], 1, check=signal_clash)
run(["compile", "Utf_linea.txt", "Utf_1-.txt", "--out", "utf", "--encoding", "utf-8"], 0,
    check=columns((81, 89)))
run(["compile", "Utf_linea.txt", "Utf_1-.txt", "--out", "utf"], 0, check=columns((82, 90)))
run(["compile", "Omega_linea.txt", "Omega_1-.txt", "--encoding", "utf-8"], 1, kind="encoding",
    check=encoding_error)
run(["compile", LINE, TRAIN, "--encoding", "utf-8"], 1, kind="encoding")
run(["compile", LINE, TRAIN, "--no-such-option"], 2, kind="usage")
run(["compile", LINE], 2, kind="usage")
run(["compile", "None_linea.txt", "None_1-.txt"], 4, kind="file")
write("a_file", b"")
run(["compile", LINE, TRAIN, "--out", "a_file/out"], 4, kind="file")

# lint
run(["lint", LINE, TRAIN], 0, check=lambda o: expect(o["warnings"] == [], "no warning"))
run(["lint", "Bad_linea.txt", "Bad_1-.txt"], 0, check=mistyped_key)
run(["lint", "Bad_linea.txt", "Bad_1-.txt", "--strict"], 1)
run(["lint", "Clash_linea.txt", "Clash_1-.txt"], 1, check=signal_clash)
run(["lint", "Utf_linea.txt", "Utf_1-.txt", "--encoding", "utf-8"], 0, check=columns((81, 89)))
run(["lint", "Omega_linea.txt", "Omega_1-.txt", "--encoding", "utf-8"], 1, kind="encoding")
run(["lint", "None_linea.txt", "None_1-.txt"], 4, kind="file")
shutil.copy("Bad_1-.txt", "Fix_1-.txt")
shutil.copy("Bad_linea.txt", "Fix_linea.txt")
run(["lint", "Fix_linea.txt", "Fix_1-.txt", "--fix"], 0,
    check=lambda o: expect(o["written"] == ["Fix_1-.txt"], "the fixed file"))

# package
write("Omega_note.txt", "Ω\r\n".encode("utf-8"))
package = ["package", LINE, TRAIN, *DOCUMENTS, "--out", "dist"]
run(package, 0, check=lambda o: expect(o["written"] == ["dist/Tarvo_Belmira_7351"], "the package"))
run(["package", "Clash_linea.txt", "Clash_1-.txt", *DOCUMENTS], 1, check=signal_clash)
run(["package", LINE, TRAIN, "--notes", "Omega_note.txt", *DOCUMENTS[2:]], 1, kind="encoding",
    check=lambda o: expect(o["diagnostics"][0]["file"] == "Omega_note.txt", "the document"))
run(["package", LINE, TRAIN, *DOCUMENTS[2:]], 2, kind="usage")
run(["package", LINE, TRAIN, *DOCUMENTS, "--target", "windows", "--stub", "a_file"], 2,
    kind="usage")
run(["package", LINE, TRAIN, *DOCUMENTS, "--out", "a_file/dist"], 4, kind="file")

# inspect
run(["inspect", "out/Tarvo_Belmira_7351.dat"], 0,
    check=lambda o: expect(o["format"] == "cell" and o["cells"], "the cells"))
run(["inspect", "out/Tarvo_Belmira_7351.sim"], 0)
run(["inspect", "out/Tarvo_Belmira_linea.dat", "--cells", "0..3"], 0)
run(["inspect", "out/Tarvo_Belmira_7351.dat", "--cells", "nine"], 2, kind="usage")
run(["inspect", "dist/Tarvo_Belmira_7351", "--extract", "docs"], 0,
    check=lambda o: expect(o["intact"] and len(o["written"]) == 5, "the documents"))
write("damaged.dat", b"\x07")
run(["inspect", "damaged.dat"], 3, kind="damaged")
run(["inspect", "none.dat"], 4, kind="file")

# decompile
run(["decompile", "out", "--out", "back"], 0,
    check=lambda o: expect(o["proven"] and len(o["written"]) == 2, "two descriptions"))
run(["decompile", "out", "--out", "back"], 2, kind="usage")
run(["decompile", "none"], 2, kind="usage")
run(["decompile", "out/Tarvo_Belmira_7351.dat", "none.sim"], 4, kind="file")

# diff
for folder, line, train in (("same", LINE, TRAIN), ("clash", "Clash_linea.txt", "Clash_1-.txt")):
    os.mkdir(folder)
    shutil.copy(line, os.path.join(folder, LINE))
    shutil.copy(train, os.path.join(folder, TRAIN))
run(["diff", "out", "same"], 0, check=lambda o: expect(o["equal"], "the same scenario"))
run(["diff", "out", "clash"], 1,
    check=lambda o: expect(not o["equal"] and o["changes"], "the changes"))
run(["diff", LINE, TRAIN, "Omega_linea.txt", "Omega_1-.txt", "--encoding", "utf-8"], 1,
    kind="encoding")
run(["diff", "out"], 2, kind="usage")

# plot
run(["plot", LINE, TRAIN, "--out", "route.svg"], 0,
    check=lambda o: expect(o["written"] == ["route.svg"], "the drawing"))
run(["plot", "Clash_linea.txt", "Clash_1-.txt", "--out", "clash.svg"], 1, check=signal_clash)
run(["plot", "Omega_linea.txt", "Omega_1-.txt", "--out", "o.svg", "--encoding", "utf-8"], 1,
    kind="encoding")
run(["plot", LINE, TRAIN], 2, kind="usage")
run(["plot", LINE, TRAIN, "--out", "a_file/route.svg"], 4, kind="file")

# explain
run(["explain"], 0, check=lambda o: expect(o["codes"][0]["code"] == 1, "the codes"))
run(["explain", "16"], 0, check=lambda o: expect(o["code"] == 16 and o["causes"], "code 16"))
run(["explain", "999"], 2, kind="usage")

# No command, or one that takes no --json: still one object.
run(["compil", LINE, TRAIN], 2, command="tracciato", kind="usage")
run(["view", LINE, TRAIN], 2, kind="usage")

for failure in failures:
    print(failure)
print(f"{len(failures)} failed")
sys.exit(1 if failures else 0)
