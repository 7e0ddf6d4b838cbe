#!/usr/bin/env python3
"""Writes the list of the program's functions that run from its start to the room board
drawn, in the order they first run, for the link to lay them out together
(src/app/startup_order.txt): started by startup_order.sh, which builds the program and
starts a display.

  startup_order.py MOSTRADOR OUT
  startup_order.py --ventanas MOSTRADOR WINDOW_MEMORY OUT

The program runs under valgrind's callgrind through what desktop.py measures: the start,
the login as the administrator of a new installation with 300 rooms, the click on
"Recepcion" and the board's first paint. Each function of the program's own binary that
ran is written by its symbol name, one a line.

With --ventanas it writes what the sales window ("Ventas") and the purchase window
("Compras") run to open and paint, on a new installation with a few thousand customers
and suppliers, through the window_memory program of the memory benchmarks (which opens a
window as the menu does), less the functions the start's lists already hold
(src/app/window_order.txt). No display is needed.
"""
import os
import re
import sqlite3
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))


def record(mostrador, out_file):
    import desktop  # the start's recording needs a display; the windows' does not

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


def record_window(window_memory, folder, window, out_file):
    """Opens `window` under callgrind and dumps its profile once the window is painted."""
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    p = subprocess.Popen(["valgrind", "--tool=callgrind", "--demangle=no", "--callgrind-out-file=" + out_file,
                          window_memory, folder, window, "Combo6"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                         env=env, text=True)
    try:
        line = p.stdout.readline()
        if not line.startswith("lista "):
            raise RuntimeError("%s did not open" % window)
        subprocess.run(["callgrind_control", "--dump", str(p.pid)], check=True, capture_output=True)
        time.sleep(1)
    finally:
        p.kill()
        p.wait()


def windows(mostrador, window_memory, out):
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    listed = set()
    for name in ("startup_order.txt", "startup_order_extra.txt"):
        with open(os.path.join(root, "src", "app", name)) as f:
            listed.update(f.read().split())
    symbols = []
    with tempfile.TemporaryDirectory() as tmp:
        folder = os.path.join(tmp, "tienda")
        subprocess.run([mostrador, "--crear", "--dir", folder], capture_output=True, check=True)
        db = sqlite3.connect(os.path.join(folder, "daz.db"))
        db.execute("INSERT INTO clientes (id_cliente, nombre, CLIDIRE) VALUES (0, 'ANONIMO', '-')")
        for i in range(1, 3001):
            db.execute("INSERT INTO clientes (id_cliente, nombre, CLIDIRE, CLIRUC) VALUES (?, ?, 'Jr. Lima 1', '20100')",
                       (i, "CLIENTE %06d" % i))
            db.execute("INSERT INTO proveedores (id_proveedor, nombre, ruc, direccion) VALUES (?, ?, '20100', "
                       "'Av. Arequipa 100')", (i, "PROVEEDOR %06d" % i))
        db.commit()
        db.close()
        for n, window in enumerate(("frm_busq_venta", "FRMFACTUR1")):
            profile = os.path.join(tmp, "callgrind.%d" % n)
            record_window(window_memory, folder, window, profile)
            dumps = sorted(f for f in os.listdir(tmp) if f.startswith("callgrind.%d." % n))
            if not dumps:
                sys.exit("startup_order.py: callgrind wrote no profile of " + window)
            for s in functions(os.path.join(tmp, dumps[0]), os.path.realpath(window_memory)):
                if s not in listed:
                    listed.add(s)
                    symbols.append(s)
    with open(out, "w") as f:
        f.write("\n".join(symbols) + "\n")
    print("%d funciones en %s" % (len(symbols), out))


def main():
    if sys.argv[1] == "--ventanas":
        windows(os.path.abspath(sys.argv[2]), os.path.abspath(sys.argv[3]), sys.argv[4])
        return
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
