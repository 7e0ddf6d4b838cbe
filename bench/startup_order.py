#!/usr/bin/env python3
"""Writes the list of the program's functions that run from its start to the room board
drawn, in the order they first run, for the link to lay them out together
(src/app/startup_order.txt): started by startup_order.sh, which builds the program and
starts a display.

  startup_order.py MOSTRADOR OUT

The program runs under valgrind's callgrind through what desktop.py measures: the start,
the login as the administrator of a new installation with 300 rooms, the click on
"Recepcion" and the board's first paint. Each function of the program's own binary that
ran is written by its symbol name, one a line.
"""
import os
import re
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop  # noqa: E402


def record(mostrador, out_file):
    folder, password = desktop.installation(mostrador)
    p = desktop.Running(["valgrind", "--tool=callgrind", "--demangle=no", "--callgrind-out-file=" + out_file,
                         mostrador, "--dir", folder])
    try:
        p.paint()
        time.sleep(2)
        pid = int(subprocess.run(["pgrep", "-n", "-f", "callgrind.*" + re.escape(mostrador)], capture_output=True,
                                 text=True, check=True).stdout.split()[0])
        subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(pid), "--name", ".",
                        "windowfocus", "--sync", "%1"], check=True, stdout=subprocess.DEVNULL)
        time.sleep(1)
        desktop.key("Return")
        desktop.type_text(password)
        time.sleep(1)
        desktop.key("Return")
        _, _, at = p.paint()
        if at is None:
            raise RuntimeError("the menu shows no Recepcion")
        time.sleep(2)
        desktop.click(*at)
        p.paint()
        subprocess.run(["callgrind_control", "--dump", str(pid)], check=True, capture_output=True)
        time.sleep(1)
    finally:
        p.stop()


def functions(profile, binary):
    """The functions of `binary` in a callgrind profile, in the order they first appear."""
    pattern = re.compile(r"^(ob|cob|fn|cfn)=\((\d+)\)(?: (.*))?$")
    objects, names, seen, out = {}, {}, set(), []
    current = None
    with open(profile, errors="replace") as f:
        for line in f:
            m = pattern.match(line.rstrip("\n"))
            if not m:
                continue
            kind, ident, name = m.groups()
            if kind in ("ob", "cob"):
                if name:
                    objects[ident] = name
                if kind == "ob":
                    current = objects.get(ident)
                continue
            if name:
                names[ident] = name
            if kind != "fn" or current != binary:
                continue
            symbol = re.sub(r"'\d+$", "", names.get(ident, ""))
            if symbol and not symbol.startswith("0x") and symbol not in seen:
                seen.add(symbol)
                out.append(symbol)
    return out


def main():
    mostrador, out = os.path.abspath(sys.argv[1]), sys.argv[2]
    with tempfile.TemporaryDirectory() as tmp:
        profile = os.path.join(tmp, "callgrind.out")
        record(mostrador, profile)
        dumps = sorted(f for f in os.listdir(tmp) if f.startswith("callgrind.out."))
        if not dumps:
            sys.exit("startup_order.py: callgrind wrote no profile")
        symbols = functions(os.path.join(tmp, dumps[0]), os.path.realpath(mostrador))
    if not symbols:
        sys.exit("startup_order.py: no function of the program ran")
    with open(out, "w") as f:
        f.write("\n".join(symbols) + "\n")
    print("%d funciones en %s" % (len(symbols), out))


if __name__ == "__main__":
    main()
