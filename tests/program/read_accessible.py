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


def role(accessible):
    """The role as AT-SPI numbers it, named as its constant is ("push
    button" for ROLE_PUSH_BUTTON): getRoleName() is the toolkit's own word,
    which changed between releases ("button" from Debian 13 on)."""
    return str(pyatspi.Role(int(accessible.getRole()))).removeprefix("ROLE_").replace("_", " ").lower()


def walk(accessible):
    if accessible.name:
        print(f"{role(accessible)}: {accessible.name}")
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
