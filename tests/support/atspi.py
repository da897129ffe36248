"""The accessibility bus of a desktop with a screen reader, for the tests
that read a program's tree over AT-SPI as a screen reader does."""

import os
import subprocess

from waiting import wait


def bus_up(address=None):
    """Whether the accessibility bus has come: its name owned on the D-Bus
    session at address (this process's session without one)."""
    answer = subprocess.run(["dbus-send", "--bus=" + address if address else "--session", "--print-reply",
                             "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                             "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus"],
                            capture_output=True, text=True).stdout
    return answer.strip().endswith("true")


class AccessibilityBus:
    """A D-Bus session with an accessibility bus in it, as a desktop with a
    screen reader has: the browser's own, and this process's for reading
    its tree, which is why a process holds one at most."""

    def __init__(self, folder, environment):
        """environment: the browser's own, whose runtime folder the bus's
        socket goes in."""
        self.daemon = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                                       stdout=subprocess.PIPE, stderr=open(os.path.join(folder, "dbus.log"), "w"),
                                       text=True, env=environment)
        self.address = self.daemon.stdout.readline().strip()
        environment = dict(environment, DBUS_SESSION_BUS_ADDRESS=self.address)
        self.launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                                         env=environment, stdout=subprocess.DEVNULL,
                                         stderr=open(os.path.join(folder, "at-spi.log"), "w"))
        wait("the accessibility bus", lambda: bus_up(self.address))
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = self.address

    def environment(self):
        # Firefox gives its tree only where it is told that something reads it.
        return {"DBUS_SESSION_BUS_ADDRESS": self.address, "GNOME_ACCESSIBILITY": "1"}

    def close(self):
        for process in (self.launcher, self.daemon):
            process.terminate()
            process.wait()


# AT-SPI's roles by the names Chromium gives them.
ATSPI_ROLES = {"entry": "textbox", "push button": "button", "image": "image", "alert": "alertdialog",
               "dialog": "alertdialog"}


def atspi_controls(title):
    """The controls of the page titled title in the tree of every program on
    the accessibility bus, read afresh."""
    import gi
    gi.require_version("Atspi", "2.0")
    import pyatspi

    def documents(node, depth=0):
        try:
            role = node.getRoleName()
            if role == "document web" and node.name == title:
                return [node]
            children = [node.getChildAtIndex(i) for i in range(node.childCount)] if depth < 30 else []
        except Exception:  # a node gone while it was read
            return []
        return [found for child in children if child is not None for found in documents(child, depth + 1)]

    def controls(node, found):
        try:
            role = ATSPI_ROLES.get(node.getRoleName())
            if role:
                found.append((role, node.name, node.description))
            for i in range(node.childCount):
                child = node.getChildAtIndex(i)
                if child is not None:
                    controls(child, found)
        except Exception:
            pass
        return found

    found = []
    for application in pyatspi.Registry.getDesktop(0):
        if application is None:
            continue
        application.clear_cache()
        for document in documents(application):
            controls(document, found)
    return found
