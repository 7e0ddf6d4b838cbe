#!/usr/bin/env python3
"""What the receptionist waits for, on a real X display, beside a bare Qt program doing
the same (bare_desk): started by desktop.sh, which builds both and starts the display.

  desktop.py MOSTRADOR BARE_DESK [ROUNDS]

Each round starts the program and the bare desk as processes, the same way, taking
turns which goes first, on one installation with 300 rooms:
  - start: from the process start to the login window's first paint on the screen;
  - login: from the Return in the password box to the menu's first paint;
  - board: from the click on "Recepcion" to the board's first paint;
  - memory: the resident and proportional set sizes with the board open.
The times come from the monotonic clock: this script's just before it starts a
process or sends a key or a click (XTest), the program's when a window's first paint
has been handed to the screen (MOSTRADOR_TRACE_PAINT). Each figure is the median of
the rounds.
"""
import ctypes
import os
import re
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import time

ROOMS = 300

x11 = ctypes.CDLL("libX11.so.6")
xtst = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XFlush.argtypes = [ctypes.c_void_p]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
display = x11.XOpenDisplay(None)
if not display:
    sys.exit("desktop.py: no X display (DISPLAY=%s)" % os.environ.get("DISPLAY"))


def now_ms():
    return time.clock_gettime(time.CLOCK_MONOTONIC) * 1000.0


def key(name):
    """Presses and releases a key; returns the time it was sent."""
    code = x11.XKeysymToKeycode(display, x11.XStringToKeysym(name.encode()))
    t = now_ms()
    xtst.XTestFakeKeyEvent(display, code, 1, 0)
    xtst.XTestFakeKeyEvent(display, code, 0, 0)
    x11.XFlush(display)
    return t


def type_text(text):
    for ch in text:
        if ch.isupper():
            shift = x11.XKeysymToKeycode(display, x11.XStringToKeysym(b"Shift_L"))
            xtst.XTestFakeKeyEvent(display, shift, 1, 0)
            key(ch)
            xtst.XTestFakeKeyEvent(display, shift, 0, 0)
        else:
            key(ch)
    x11.XSync(display, 0)


def click(x, y):
    """Moves the pointer, then clicks; returns the time of the press."""
    xtst.XTestFakeMotionEvent(display, -1, x, y, 0)
    x11.XSync(display, 0)
    time.sleep(0.2)
    t = now_ms()
    xtst.XTestFakeButtonEvent(display, 1, 1, 0)
    xtst.XTestFakeButtonEvent(display, 1, 0, 0)
    x11.XFlush(display)
    return t


class Running:
    """A started program whose paint lines are read as they come."""

    def __init__(self, argv):
        env = dict(os.environ, MOSTRADOR_TRACE_PAINT="Recepcion")
        env.pop("QT_QPA_PLATFORM", None)
        self.started = now_ms()
        self.proc = subprocess.Popen(argv, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env, text=True)

    def paint(self):
        """Waits for the next window's first paint: (window, ms, click point or None)."""
        while True:
            line = self.proc.stdout.readline()
            if not line:
                raise RuntimeError("the program ended before painting")
            m = re.match(r"pintada (\S*) ([\d.]+)(?: en (\d+) (\d+))?", line)
            if m:
                at = (int(m.group(3)), int(m.group(4))) if m.group(3) else None
                return m.group(1), float(m.group(2)), at

    def memory_mb(self):
        """Resident and proportional set sizes in MB."""
        fields = {}
        with open("/proc/%d/smaps_rollup" % self.proc.pid) as f:
            for line in f:
                parts = line.split()
                if parts[0] in ("Rss:", "Pss:"):
                    fields[parts[0][:-1]] = int(parts[1]) / 1024.0
        return fields["Rss"], fields["Pss"]

    def stop(self):
        self.proc.kill()
        self.proc.wait()


def installation(mostrador):
    """A new installation with 300 rooms, a third occupied and a third to clean; returns
    its folder and the administrator's password."""
    folder = tempfile.mkdtemp(prefix="mostrador-desktop-")
    made = subprocess.run([mostrador, "--crear", "--dir", folder], capture_output=True, text=True, check=True)
    password = re.search(r"Usuario: \S+\s+Clave: (\S+)", made.stdout).group(1)
    db = sqlite3.connect(os.path.join(folder, "red1.db"))
    db.execute("DELETE FROM rutas_de_red")
    db.execute("DELETE FROM tiempo_real")
    for i in range(ROOMS):
        room = str(100 + i)
        db.execute("INSERT INTO rutas_de_red (maquina, ruta, orden, precio) VALUES (?, 'SIMPLE', ?, 40)", (room, i + 1))
        db.execute(
            'INSERT INTO tiempo_real (maquina, indice1, modo, pagar, "hora inicial") VALUES (?, ?, ?, ?, ?)',
            (room, i + 1, "OCU" if i % 3 == 0 else "", "1" if i % 3 == 2 else "0", "10:00:00" if i % 3 == 0 else ""),
        )
    db.commit()
    db.close()
    return folder, password


def session(argv, password, samples):
    """One run: start, log in, open the board, read the memory."""
    p = Running(argv)
    try:
        _, painted, _ = p.paint()
        samples["start"].append(painted - p.started)
        # Without a window manager nothing gives the new window the keyboard.
        subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(p.proc.pid), "--name", ".",
                        "windowfocus", "--sync", "%1"], check=True, stdout=subprocess.DEVNULL)
        time.sleep(0.5)
        key("Return")  # from the user list to the password box
        type_text(password)
        time.sleep(0.3)
        sent = key("Return")
        _, painted, at = p.paint()
        samples["login"].append(painted - sent)
        if at is None:
            raise RuntimeError("the menu shows no Recepcion")
        time.sleep(0.5)
        sent = click(*at)
        _, painted, _ = p.paint()
        samples["board"].append(painted - sent)
        time.sleep(1.0)
        rss, pss = p.memory_mb()
        samples["rss"].append(rss)
        samples["pss"].append(pss)
    finally:
        p.stop()


def main():
    mostrador, bare = sys.argv[1], sys.argv[2]
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 20
    folder, password = installation(mostrador)
    names = ("start", "login", "board", "rss", "pss")
    program = {n: [] for n in names}
    baseline = {n: [] for n in names}
    runs = [([mostrador, "--dir", folder], program), ([bare, folder], baseline)]
    session(*runs[0][:1], password, {n: [] for n in names})  # a first start fills the file cache
    for r in range(rounds):
        for argv, samples in runs if r % 2 == 0 else reversed(runs):
            session(argv, password, samples)
    rows = [
        ("start", "Arranque hasta la ventana de ingreso pintada", "ms", "base x 1.10", lambda p, b: p <= 1.10 * b),
        ("login", "Return en la clave hasta el menu pintado", "ms", "< 250 ms", lambda p, b: p < 250),
        ("board", "Clic en Recepcion hasta el tablero pintado", "ms", "base x 1.20", lambda p, b: p <= 1.20 * b),
        ("rss", "Memoria residente con el tablero abierto (RSS)", "MB", "base x 1.20", lambda p, b: p <= 1.20 * b),
        # What a process is charged for the libraries it shares depends on who else runs.
        ("pss", "Memoria proporcional con el tablero abierto (PSS)", "MB", "sin objetivo", lambda p, b: True),
    ]
    print("%d rondas, medianas; %d habitaciones; pantalla %s" % (rounds, ROOMS, os.environ.get("DISPLAY")))
    for name, title, unit, target, met in rows:
        p, b = statistics.median(program[name]), statistics.median(baseline[name])
        print(title)
        print("  programa: %8.1f %s" % (p, unit))
        print("  base:     %8.1f %s" % (b, unit))
        print("  razon:    %8.2f" % (p / b))
        print("  objetivo: %s (%s)" % (target, "cumple" if met(p, b) else "NO cumple"))


if __name__ == "__main__":
    main()
