#!/usr/bin/env python3
"""Print the plausibility table of the demo reference data.

For both references: at the first, middle and last point of each branch the
design water level, the remaining task with nothing switched and the
lowering that each retention area gives when it is switched on alone. The
figures come from the program's own computation: the script runs the
hydraulic test program, which reads the demo database built from
reference.sql, and prints the table it writes.

    data/database/plausibility.py [path/to/vk_main_hydro_tests]
        [--readme data/database/README.md]

With --readme the table between the markers of the README is replaced.
"""
import argparse
import os
import pathlib
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
BEGIN, END = "PLAUSIBILITY-TABLE-BEGIN", "PLAUSIBILITY-TABLE-END"


def table(program):
    env = dict(os.environ, VK_PLAUSIBILITY_TABLE="1", QT_QPA_PLATFORM="offscreen",
               LC_ALL="C.UTF-8", TZ="Europe/Amsterdam")
    run = subprocess.run([str(program), "--gtest_filter=PlausibilityTest.Table"], env=env,
                         capture_output=True, text=True, check=False)
    out = run.stdout
    if run.returncode != 0 or BEGIN not in out or END not in out:
        sys.stderr.write(out + run.stderr)
        sys.exit("the test program did not print the table")
    return out[out.index(BEGIN) + len(BEGIN):out.index(END)].strip("\n") + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program", nargs="?", default=ROOT / "build/test/test-bin/vk_main_hydro_tests")
    parser.add_argument("--readme", type=pathlib.Path)
    args = parser.parse_args()
    text = table(args.program)
    if not args.readme:
        sys.stdout.write(text)
        return
    readme = args.readme.read_text(encoding="utf-8")
    start, stop = f"<!-- {BEGIN} -->\n", f"<!-- {END} -->"
    if start not in readme or stop not in readme:
        sys.exit(f"{args.readme} has no table markers")
    head, rest = readme.split(start, 1)
    tail = rest.split(stop, 1)[1]
    args.readme.write_text(head + start + text + stop + tail, encoding="utf-8")


if __name__ == "__main__":
    main()
