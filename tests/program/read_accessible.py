"""Prints what a screen reader hears of the first alert that comes up on the
AT-SPI bus: each object of its tree that has a name, as "role: name", one a
line, in the order a reader walks them. Waits up to the seconds given as the
first argument; status 1 when no alert came."""
import sys
import time

import pyatspi


def alerts():
    desktop = pyatspi.Registry.getDesktop(0)
    for application in desktop:
        if application is None:
            continue
        for window in application:
            if window is not None and window.getRole() == pyatspi.ROLE_ALERT:
                yield window


def walk(accessible):
    if accessible.name:
        print(f"{accessible.getRoleName()}: {accessible.name}")
    for child in accessible:
        if child is not None:
            walk(child)


def main():
    deadline = time.monotonic() + float(sys.argv[1])
    while time.monotonic() < deadline:
        for alert in alerts():
            walk(alert)
            return 0
        time.sleep(0.2)
    return 1


sys.exit(main())
