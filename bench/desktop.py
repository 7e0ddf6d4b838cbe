#!/usr/bin/env python3
"""What the receptionist waits for, on a real X display, beside a bare Qt program doing
the same (bare_desk): started by desktop.sh, which builds both and starts the display.

  desktop.py MOSTRADOR BARE_DESK [ROUNDS]

Each round starts the program and the bare desk as processes, the same way, taking
turns which goes first, on one installation with 300 rooms:
  - start: from the process start to the login window's first paint on the screen (each
    round adds START_EXTRA starts of each program, in turns, that stop at that paint);
  - login: from the Return in the password box to the menu's first paint;
  - first login of the day: the same, when cop.txt holds yesterday, so the login starts
    the day's copy of daz.db (the round then waits for the copy to end, and cop.txt to
    hold today, before it closes the program);
  - board: from the click on "Recepcion" to the board's first paint;
  - memory: the resident and proportional set sizes with the board open.
The times come from the monotonic clock: this script's just before it starts a
process or sends a key or a click (XTest), the program's when a window's first paint
has been handed to the screen (MOSTRADOR_TRACE_PAINT). Each figure is the median of
the rounds (the first login of the day, which copies the whole main database, every
fourth round). daz.db holds sale lines up to about 300 MB, as a shop's installation has it.
"""
import ctypes
import datetime
import os
import re
import shutil
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import time

ROOMS = 300
DAZ_MB = 300
# Starts a round adds beside its session, for the start's figure alone.
START_EXTRA = 3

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
    grow_sales(os.path.join(folder, "daz.db"))
    return folder, password


def grow_sales(path):
    """Fills daz.db with sale lines (and their indexes) up to DAZ_MB."""
    names = ["ARROZ EXTRA COSTENO BOLSA 5 KG", "ACEITE VEGETAL PRIMOR 1 LT", "LECHE EVAPORADA GLORIA 400 G",
             "AZUCAR RUBIA CARTAVIO 1 KG", "DETERGENTE BOLIVAR 900 G", "FIDEOS DON VITTORIO 500 G"]

    def lines(first, count):
        for i in range(first, first + count):
            yield (names[i % 6], 1 + i % 7, 3.5 + (i % 40) * 0.25, 0, 0, 10.5 + (i % 300) * 0.1,
                   str(1000 + i % 20000), "", i // 8, "BV" if i % 3 else "FV", "UND", 0, "1", "", "", 1)

    db = sqlite3.connect(path)
    db.execute("PRAGMA synchronous = OFF")
    first, chunk = 0, 100000
    while os.path.getsize(path) < DAZ_MB * 1024 * 1024:
        db.executemany(
            "INSERT INTO det_doc_venta (articulo, cantidad, precio_unit, porciento_desc, descuento, importe, "
            "id_articulo, obs, nro_doc, tipo_doc, medida, garantia, STK, detc, serie, IGVinc) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", lines(first, chunk))
        db.commit()
        first += chunk
    db.close()


def cop_lines(folder):
    with open(os.path.join(folder, "cop.txt"), "rb") as f:
        return f.read().decode("latin-1").split("\r\n")


def set_cop_day(folder, day):
    """Writes `day` (a date) as the day of the last copy, keeping the counter."""
    lines = cop_lines(folder)
    lines[0] = day.strftime("%y%m%d")
    with open(os.path.join(folder, "cop.txt"), "wb") as f:
        f.write("\r\n".join(lines).encode("latin-1"))


def log_in(p, password):
    """Types the password in the started program's login window; returns the time from
    the Return to the menu's first paint and the menu's Recepcion point."""
    # Without a window manager nothing gives the new window the keyboard.
    subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(p.proc.pid), "--name", ".",
                    "windowfocus", "--sync", "%1"], check=True, stdout=subprocess.DEVNULL)
    time.sleep(0.5)
    key("Return")  # from the user list to the password box
    type_text(password)
    time.sleep(0.3)
    sent = key("Return")
    _, painted, at = p.paint()
    return painted - sent, at


def first_login_session(argv, folder, password, samples):
    """The first login of the day: cop.txt holds yesterday. Times the login, then waits
    for the day's copy to be written (cop.txt holding today) before closing the program."""
    today = datetime.date.today()
    set_cop_day(folder, today - datetime.timedelta(days=1))
    p = Running(argv)
    try:
        p.paint()
        ms, _ = log_in(p, password)
        samples["first"].append(ms)
        returned = now_ms()
        while cop_lines(folder)[0] != today.strftime("%y%m%d"):
            if now_ms() - returned > 300000:
                raise RuntimeError("the day's copy was not made in 5 minutes")
            time.sleep(0.05)
        samples["copy"].append(now_ms() - returned)
    finally:
        p.stop()


def session(argv, password, samples):
    """One run: start, log in, open the board, read the memory."""
    p = Running(argv)
    try:
        _, painted, _ = p.paint()
        samples["start"].append(painted - p.started)
        ms, at = log_in(p, password)
        samples["login"].append(ms)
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


def start_only(argv, samples):
    """One more start: from the process start to the login window's first paint."""
    p = Running(argv)
    try:
        _, painted, _ = p.paint()
        samples["start"].append(painted - p.started)
    finally:
        p.stop()


def main():
    mostrador, bare = sys.argv[1], sys.argv[2]
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 20
    folder, password = installation(mostrador)
    try:
        measure(mostrador, bare, rounds, folder, password)
    finally:
        # The installation holds a daz.db of DAZ_MB and its backups.
        shutil.rmtree(folder, ignore_errors=True)


def measure(mostrador, bare, rounds, folder, password):
    names = ("start", "login", "board", "rss", "pss", "first", "copy")
    program = {n: [] for n in names}
    baseline = {n: [] for n in names}
    runs = [([mostrador, "--dir", folder], program), ([bare, folder], baseline)]
    # A first start fills the file cache (and makes today's copy).
    first_login_session(runs[0][0], folder, password, {n: [] for n in names})
    for r in range(rounds):
        for argv, samples in runs if r % 2 == 0 else reversed(runs):
            session(argv, password, samples)
        # The start is a few milliseconds apart from the baseline's, within what a shared
        # machine moves one start by: more starts, in turns, steady its median.
        for k in range(START_EXTRA):
            for argv, samples in runs if (r + k) % 2 == 1 else reversed(runs):
                start_only(argv, samples)
        if r % 4 == 0:
            first_login_session(runs[0][0], folder, password, program)
    # Its baseline is the program's own login on a day already copied.
    baseline["first"] = program["login"]
    rows = [
        ("start", "Arranque hasta la ventana de ingreso pintada", "ms", "base x 1.05", lambda p, b: p <= 1.05 * b),
        # A time in milliseconds on a shared machine only reports: no verdict of its own.
        ("login", "Return en la clave hasta el menu pintado", "ms", "< 80 ms (solo informa)", None),
        ("first", "Primer ingreso del dia (copia diaria de daz.db) hasta el menu pintado; base: otro ingreso",
         "ms", "base x 1.20", lambda p, b: p <= 1.20 * b),
        ("board", "Clic en Recepcion hasta el tablero pintado", "ms", "base x 1.20", lambda p, b: p <= 1.20 * b),
        ("rss", "Memoria residente con el tablero abierto (RSS)", "MB", "base x 1.15", lambda p, b: p <= 1.15 * b),
        # What a process is charged for the libraries it shares depends on who else runs.
        ("pss", "Memoria proporcional con el tablero abierto (PSS)", "MB", "sin objetivo", lambda p, b: True),
    ]
    print("%d rondas, medianas (arranque: %d arranques; primer ingreso del dia: %d rondas); %d habitaciones; "
          "daz.db de %.0f MB; pantalla %s"
          % (rounds, len(program["start"]), len(program["first"]), ROOMS,
             os.path.getsize(os.path.join(folder, "daz.db")) / 1e6, os.environ.get("DISPLAY")))
    for name, title, unit, target, met in rows:
        p, b = statistics.median(program[name]), statistics.median(baseline[name])
        print(title)
        print("  programa: %8.1f %s" % (p, unit))
        print("  base:     %8.1f %s" % (b, unit))
        print("  razon:    %8.2f" % (p / b))
        if met is None:
            print("  objetivo: %s: %s" % (target, "si" if p < 80 else "no"))
        else:
            print("  objetivo: %s (%s)" % (target, "cumple" if met(p, b) else "NO cumple"))
    if program["copy"]:
        print("La copia diaria verificada, del Return del primer ingreso hasta cop.txt escrito (fuera de la pantalla)")
        print("  programa: %8.1f ms (sin objetivo)" % statistics.median(program["copy"]))


if __name__ == "__main__":
    main()
