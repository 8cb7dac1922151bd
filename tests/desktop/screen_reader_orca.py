# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs Debian's screen reader Orca, in German, against the program and works
the window by keyboard as a blind student would; checks what Orca says after
slider steps (single ones, a Page key, a held key), a level change, the MPP
change, "Diagramm Neu" (Alt+D) and "Schaltplan". Orca writes every utterance
into its debug file as a line SPEECH OUTPUT: '...'; the displays' texts to
compare with are read through AT-SPI.

Every wait waits for something to happen (a line of Orca's, a change in the
window) and fails when it gives up after a time far longer than a slow
machine needs; no verdict depends on how fast anything ran.

With --page, the web page in Chromium instead: the same sentences, told by
the page's live region, after single steps, a Page key, Alt+D and a level
change.

Usage: screen_reader_orca.py PROGRAM | --page CHROMIUM PAGE (inside an X
server and a D-Bus session with the AT-SPI bus, as screen_reader_orca.sh
provides)."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import tty

import pyatspi

from atspi_tree import walk, window_named

GIVE_UP = 120  # seconds
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)'\s*(\{.*\})?\s*$")
# Orca names the role of what the window tells before its text.
NOTE = "Benachrichtigung "
UNITS = {"U": "Volt", "I": "Ampere", "P": "Watt", "R": "Ohm", "UL": "Volt", "Ik": "Ampere", "MPP": "Watt"}
DISPLAYS = {"U": "U in V", "I": "I in A", "P": "P in W", "R": "R in Ohm", "UL": "UL in V", "Ik": "Ik in A",
            "MPP": "MPP in W"}


def fail(message):
    sys.exit("FAIL: " + message)


def waited(what, condition, processes):
    """Polls `condition` until it gives a true value and returns that; fails
    when one of the processes ended or after GIVE_UP seconds."""
    print("waiting for", what, flush=True)
    deadline = time.monotonic() + GIVE_UP
    while True:
        result = condition()
        if result:
            return result
        for name, process in processes.items():
            if process.poll() is not None:
                fail(f"{name} ended with status {process.returncode} while waiting for {what}")
        if time.monotonic() > deadline:
            fail(f"gave up waiting for {what}")
        time.sleep(0.05)


class Speech:
    """What Orca says, as it says it. Orca writes its debug file through a
    buffer that it flushes only when full; given a terminal it flushes every
    line. So the file it gets is a pseudo-terminal, read here as it comes and
    kept in `copy` for a look after a failure."""

    def __init__(self, copy):
        self.master, self.slave = os.openpty()
        tty.setraw(self.slave)
        self.path = os.ttyname(self.slave)
        self.copy = open(copy, "wb")
        self.lock = threading.Lock()
        self.said = []  # every utterance so far
        self.read = 0  # how many of them a wait has looked at
        self.reader = threading.Thread(target=self._take, daemon=True)
        self.reader.start()

    def _take(self):
        partial = b""
        while True:
            try:
                chunk = os.read(self.master, 65536)
            except OSError:  # every writer has gone
                break
            if not chunk:
                break
            self.copy.write(chunk)
            lines = (partial + chunk).split(b"\n")
            partial = lines.pop()
            for line in lines:
                match = SPOKEN.search(line.decode("utf-8", "replace"))
                if match:
                    with self.lock:
                        self.said.append(match.group(1))

    def close(self):
        os.close(self.slave)
        self.reader.join(GIVE_UP)
        self.copy.close()

    def next_where(self, test):
        """The first utterance not looked at yet that passes `test`, or None;
        the ones before it count as looked at."""
        with self.lock:
            while self.read < len(self.said):
                utterance = self.said[self.read]
                self.read += 1
                if test(utterance):
                    return utterance
        return None


def note_text(utterance):
    """The window's own sentence in an utterance of Orca's, or None."""
    if not utterance.startswith(NOTE):
        return None
    text = utterance[len(NOTE):]
    return text[:-1] if text.endswith(".") else text  # Orca ends a message with a full stop


def find_window(title, processes):
    def look():
        found = window_named(title)
        return found[1] if found else None
    return waited(f"a window named {title!r} in the AT-SPI tree", look, processes)


class Window:
    """The program's window as AT-SPI shows it: the displays' texts, the
    slider's position and whether the circuit picture shows."""

    def __init__(self, root):
        nodes = list(walk(root))
        self.displays = {}
        for key, name in DISPLAYS.items():
            found = [n for n in nodes if n.name == name and n.getRoleName() == "text"]
            if len(found) != 1:
                fail(f"{len(found)} displays named {name!r}")
            self.displays[key] = found[0]
        sliders = [n for n in nodes if n.getRoleName() == "slider"]
        circuits = [n for n in nodes if n.name == "Schaltplan" and n.getRoleName() == "image"]
        if len(sliders) != 1 or len(circuits) != 1:
            fail(f"{len(sliders)} sliders and {len(circuits)} circuit pictures")
        self.slider = sliders[0]
        self.circuit = circuits[0]

    def text(self, key):
        t = self.displays[key].queryText()
        return t.getText(0, t.characterCount)

    def position(self):
        return int(self.slider.queryValue().currentValue)

    def circuit_shown(self):
        return self.circuit.getState().contains(pyatspi.STATE_SHOWING)

    def spoken(self, *keys):
        return ", ".join(f"{key} {self.text(key)} {UNITS[key]}" for key in keys)


def key(*names):
    print("keys:", *names, flush=True)
    subprocess.run(["xdotool", *names], check=True)


# What the page's live region says after Right at level "1", position by
# position, as the desktop says it (the page's separator follows Chromium's
# language, so it is compared with the comma).
PAGE_STEPS = {
    1: "U 0,78 Volt, I 0,01 Ampere, P 0,01 Watt, R 51,97 Ohm",
    2: "U 0,78 Volt, I 0,03 Ampere, P 0,02 Watt, R 25,97 Ohm",
    3: "U 0,78 Volt, I 0,04 Ampere, P 0,04 Watt, R 17,3 Ohm",
    5: "U 0,78 Volt, I 0,07 Ampere, P 0,06 Watt, R 10,37 Ohm",
}
SENTENCE = re.compile(r"^(U \S+ Volt, I |Diagramm |Beleuchtungsstärke \d, UL )")


def check_page(heard, check):
    """The page in Chromium: a screen-reader user starts in Orca's browse
    mode; Tab to the levels and back puts the focus on the slider, where Orca
    turns to focus mode by itself, so that the arrow keys reach the slider."""
    def told(what):
        return heard(what, lambda u: SENTENCE.match(u) is not None).replace(".", ",")

    heard("the page loaded", lambda u: u.startswith("Seite hat"))
    key("key", "Tab")
    heard("the selected level", lambda u: u.startswith("ausgewählt Radioknopf"))
    key("key", "shift+Tab")
    heard("the slider", lambda u: u.startswith("Last verändern"))
    heard("focus mode", lambda u: u.startswith("Fokus-Modus"))
    for position, key_name in ((1, "Right"), (2, "Right"), (3, "Right"), (5, "Prior")):
        key("key", key_name)
        sentence = told(f"the step to {position}")
        check(sentence == PAGE_STEPS[position], f"the page at {position}: {sentence!r}")
    key("key", "alt+d")
    sentence = told("\"Diagramm gelöscht\"")
    check(sentence == "Diagramm gelöscht", f"the page after Alt+D: {sentence!r}")
    # At the level group Orca goes back to browse mode, where Down would read
    # on; Orca+A (Insert+A) switches to focus mode, as a user does.
    key("key", "Tab")
    heard("the selected level", lambda u: u.startswith("ausgewählt Radioknopf"))
    heard("browse mode", lambda u: u.startswith("Stöbern-Modus"))
    key("key", "Insert+a")
    heard("focus mode", lambda u: u.startswith("Fokus-Modus"))
    key("key", "Down")
    sentence = told("the level change")
    check(sentence == "Beleuchtungsstärke 2, UL 0,75 Volt, Ik 1,2 Ampere, MPP 0 Watt",
          f"the page after the level change: {sentence!r}")


def tell_floods(debug_file):
    """Orca skips what a window tells (events of objects without the focus)
    while more than 50 events wait in its queue: says how often that came."""
    with open(debug_file, "rb") as f:
        lines = [line.decode("utf-8", "replace") for line in f if b"due to flood" in line or b"due to deluge" in line]
    if lines:
        print(f"Orca skipped events in a flood {len(lines)} times, the last: {lines[-1].strip()}", file=sys.stderr)


def main():
    failures = []

    def check(condition, message):
        if not condition:
            failures.append(message)

    work = tempfile.mkdtemp()
    german = dict(os.environ, LANG="de_DE.UTF-8", LC_ALL="de_DE.UTF-8", LANGUAGE="de", HOME=work)
    speech = Speech(os.path.join(work, "orca-debug.txt"))
    # Orca with settings of its own, so that nobody's preferences take part,
    # and no speech server: it could not start one (no sound either).
    orca = subprocess.Popen(["orca", "--user-prefs", os.path.join(work, "orca"), "--debug-file", speech.path],
                            env=dict(german, SPEECHD_CMD="/bin/false"), stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    processes = {"Orca": orca}
    program = None

    def heard(what, test):
        return waited(f"Orca to say {what} (it said {speech.said[-8:]})",
                      lambda: speech.next_where(test), processes)

    def told(what):
        """The window's next sentence that Orca spoke."""
        return note_text(heard(what, lambda u: note_text(u) is not None))

    # No key repeat but for the held key below: xdotool presses and releases a
    # key in two requests, and on a busy machine more than the repeat's delay
    # can pass between them; the server would then repeat the key, and the
    # window would take one key press for two or more.
    subprocess.run(["xkbset", "-repeatkeys"], check=True)
    try:
        heard("that it runs", lambda u: u.startswith("Bildschirmleser an"))
        if sys.argv[1] == "--page":
            program = subprocess.Popen(
                [sys.argv[2], "--no-sandbox", "--force-renderer-accessibility", "--no-first-run",
                 "--no-default-browser-check", "--password-store=basic", "--disable-features=Translate",
                 f"--user-data-dir={os.path.join(work, 'chromium')}", "--window-size=1000,800",
                 "file://" + os.path.abspath(sys.argv[3])],
                env=german, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            processes["Chromium"] = program
            check_page(heard, check)
        else:
            env = dict(german, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
            emulator = os.environ.get("KENNLINIEN_EMULATOR", "").split()
            program = subprocess.Popen([*emulator, sys.argv[1]], env=env)
            processes["the program"] = program
            window = Window(find_window("Kennlinien einer Tarvonel", processes))
            heard("the slider with the focus", lambda u: u.startswith("Last verändern Schieber 0"))

            step_keys = ("U", "I", "P", "R")

            # Single steps: each is told once, with the displays' texts.
            for expected_position in (1, 2, 3):
                key("key", "Right")
                sentence = told(f"the step to {expected_position}")
                check(window.position() == expected_position, f"the slider stands at {window.position()}")
                check(sentence == window.spoken(*step_keys), f"after Right: {sentence!r}, the displays show "
                                                            f"{window.spoken(*step_keys)!r}")
            # A Page key moves two positions and is told once.
            key("key", "Prior")
            sentence = told("the page step")
            check(window.position() == 5, f"Page Up left the slider at {window.position()}")
            check(sentence == window.spoken(*step_keys), f"after Page Up: {sentence!r}")

            # A held key: its first step is told at once, the steps that repeat
            # it by the last one when the key is let go. The server repeats a
            # held key once after 0.3 s and then every three seconds here, so
            # that even a test held up for half a minute before it lets go
            # stays far below the flood of changes in which Orca drops what the
            # window tells (more than 50 waiting events, some ten a step).
            start = window.position()
            subprocess.run(["xkbset", "repeatkeys", "rate", "300", "3000"], check=True)
            key("keydown", "Right")
            waited("the held key to repeat", lambda: window.position() >= start + 2, processes)
            key("keyup", "Right")
            subprocess.run(["xkbset", "-repeatkeys"], check=True)
            held = [told("the held key's first step")]
            # Then sentences until one matches the displays as the key left them.
            while held[-1] != window.spoken(*step_keys):
                held.append(told("the sentence of the held key's last step"))
            check(len(held) <= 2, f"the held key told {held}")
            check(len(held) == len(set(held)), f"the held key told a sentence twice: {held}")
            # Letting go of the key says nothing more: the next sentence is Alt+D's.
            key("key", "alt+d")
            sentence = told("\"Diagramm gelöscht\"")
            check(sentence == "Diagramm gelöscht", f"after the held key and Alt+D: {sentence!r}")

            # A level change: the level and its values; the slider goes back to 0.
            key("key", "Tab")
            heard("the selected level", lambda u: u.startswith("1"))
            key("key", "Down")
            sentence = told("the level change")
            check(sentence == "Beleuchtungsstärke 2, " + window.spoken("UL", "Ik", "MPP"),
                  f"after the level change: {sentence!r}")
            check(window.text("MPP") == "0" and window.position() == 0,
                  f"after the level change MPP {window.text('MPP')!r}, slider {window.position()}")

            # The sweep passes the power's maximum: the MPP is told once, in the
            # step that changed its display.
            key("key", "shift+Tab")
            heard("the slider again", lambda u: u.startswith("Last verändern Schieber 0"))
            mpp_told = []
            while window.position() < 100 and len(mpp_told) < 2:
                before = window.text("MPP")
                key("key", "Prior")
                sentence = told("a page step towards the maximum power")
                changed = window.text("MPP") != before
                expected = window.spoken(*step_keys) + (", " + window.spoken("MPP") if changed else "")
                check(sentence == expected, f"at {window.position()}: {sentence!r}, expected {expected!r}")
                if changed:
                    mpp_told.append(sentence)
            check(len(mpp_told) >= 1, "the MPP was never told")

            # "Schaltplan" shows and hides the circuit, and says which.
            for _ in range(7):  # the level, UL, Ik, MPP, Beenden, Diagramm Neu, Schaltplan
                key("key", "Tab")
            heard("the button \"Schaltplan\"", lambda u: u.startswith("Schaltplan"))
            key("key", "space")
            check(told("the circuit shown") == "Schaltplan eingeblendet", "not told: Schaltplan eingeblendet")
            check(window.circuit_shown(), "the circuit does not show")
            key("key", "space")
            check(told("the circuit hidden") == "Schaltplan ausgeblendet", "not told: Schaltplan ausgeblendet")
            check(not window.circuit_shown(), "the circuit still shows")
    finally:
        for process in (program, orca):
            if process is not None and process.poll() is None:
                process.terminate()
                try:
                    process.wait(GIVE_UP)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        speech.close()
        print("Orca said:", *[f"  {u}" for u in speech.said], sep="\n")
        tell_floods(os.path.join(work, "orca-debug.txt"))

    for message in failures:
        print("FAIL:", message, file=sys.stderr)
    if failures:
        print("Orca's debug output:", os.path.join(work, "orca-debug.txt"), file=sys.stderr)
        sys.exit(1)
    shutil.rmtree(work)
    print("all checks passed")


if __name__ == "__main__":
    main()
