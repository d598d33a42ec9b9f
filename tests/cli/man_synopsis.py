"""erlangb(1)'s synopses say what each command's --help says.

Usage: man_synopsis.py ERLANGB MAN_PAGE_SOURCE
Each "Usage:" form of `erlangb COMMAND --help`, its lines joined, must be a
SYNOPSIS entry of the man page, and every entry must be such a form.
"""
import re
import subprocess
import sys

erlangb, man = sys.argv[1], sys.argv[2]
commands = ["channels", "traffic", "blocking", "table", "agents", "queue", "patience", "overflow",
            "offered"]


def words(text):
    return " ".join(text.split())


help_forms = set()
for command in commands:
    text = subprocess.run([erlangb, command, "--help"], capture_output=True, text=True,
                          check=True).stdout
    usage = text.split("\n\n")[0]
    usage = usage.replace("Usage:", "", 1)
    for form in re.split(r"\n\s*(?=erlangb )", usage.strip()):
        help_forms.add(words(form))

source = open(man, encoding="utf-8").read()
synopsis = source.split(".SH SYNOPSIS", 1)[1].split(".SH ", 1)[0]
man_forms = set()
for entry in synopsis.split(".br"):
    lines = [l for l in entry.strip().splitlines() if l]
    if not lines:
        continue
    text = " ".join(l[3:] if l.startswith(".B ") else l for l in lines)
    man_forms.add(words(text.replace("\\-", "-")))

failures = 0
for form in sorted(help_forms - man_forms):
    print("only in --help:", form)
    failures += 1
for form in sorted(man_forms - help_forms):
    print("only in the man page:", form)
    failures += 1
print(f"{len(help_forms & man_forms)} passed, {failures} failed")
sys.exit(1 if failures else 0)
