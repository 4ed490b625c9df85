#!/usr/bin/python3
"""What a screen reader gets from the running program, read from the
accessibility bus (the session bus in DBUS_SESSION_BUS_ADDRESS leads to it).

  atspi_probe.py APPLICATION tree           every object: role, name, description, states
  atspi_probe.py APPLICATION table NAME     the table of that name: size, headers, cells
  atspi_probe.py APPLICATION actions ROLE NAME
  atspi_probe.py APPLICATION do ROLE NAME ACTION   runs the object's action of that
                                            name (case ignored); prints the states before
  atspi_probe.py APPLICATION armed ROLE NAME ACTION
                                            finds the object and its action, prints
                                            "ready", then runs the action each time a
                                            line arrives on standard input, printing
                                            "done" and the wall-clock time it returned
  atspi_probe.py APPLICATION watch SECONDS  prints "watching", then role, description
                                            and name (as read on arrival) of every
                                            object whose name change the application
                                            announces, for that long

One fact a line, fields separated by tabs; an object that is not there is
"missing ..." on standard error and exit status 1.
"""
import sys

import pyatspi


def field(text):
    return (text or "").replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n")


def application(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == name:
            return app
    return None


def walk(node, depth=0):
    yield node, depth
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child, depth + 1)


def states(node):
    names = []
    for state, name in ((pyatspi.STATE_CHECKED, "checked"), (pyatspi.STATE_ENABLED, "enabled"),
                        (pyatspi.STATE_FOCUSABLE, "focusable"), (pyatspi.STATE_SHOWING, "showing")):
        if node.getState().contains(state):
            names.append(name)
    return ",".join(names)


def find(app, role, name):
    for node, _ in walk(app):
        if node.getRoleName() == role and node.name == name:
            return node
    return None


def tree(app):
    for node, depth in walk(app):
        print("\t".join([str(depth), node.getRoleName(), field(node.name), field(node.description), states(node)]))


def table(app, name):
    node = find(app, "table", name)
    if node is None:
        return missing("table", name)
    t = node.queryTable()
    print("\t".join(["size", str(t.nRows), str(t.nColumns)]))
    for r in range(t.nRows):
        header = t.getRowHeader(r)
        print("\t".join(["row", str(r), field(t.getRowDescription(r)), field(header.name if header else "")]))
    for c in range(t.nColumns):
        header = t.getColumnHeader(c)
        print("\t".join(["column", str(c), field(t.getColumnDescription(c)), field(header.name if header else "")]))
    for r in range(t.nRows):
        for c in range(t.nColumns):
            cell = t.getAccessibleAt(r, c)
            index = t.getIndexAt(r, c)
            print("\t".join(["cell", str(r), str(c), cell.getRoleName(), field(cell.name), field(cell.description),
                             str(t.getRowAtIndex(index)), str(t.getColumnAtIndex(index))]))
    return 0


def action_names(node):
    action = node.queryAction()
    return [action.getName(i) for i in range(action.nActions)]


def actions(app, role, name):
    node = find(app, role, name)
    if node is None:
        return missing(role, name)
    print("\t".join(["actions"] + action_names(node)))
    return 0


def do(app, role, name, wanted):
    node = find(app, role, name)
    if node is None:
        return missing(role, name)
    names = action_names(node)
    for i, action in enumerate(names):
        if action.lower() == wanted.lower():
            print("\t".join(["before", states(node)]))
            print("\t".join(["done", action, str(node.queryAction().doAction(i))]))
            return 0
    return missing("action " + wanted + " among", ",".join(names))


def armed(app, role, name, wanted):
    import time

    node = find(app, role, name)
    if node is None:
        return missing(role, name)
    names = action_names(node)
    index = next((i for i, action in enumerate(names) if action.lower() == wanted.lower()), None)
    if index is None:
        return missing("action " + wanted + " among", ",".join(names))
    action = node.queryAction()
    print("ready", flush=True)
    for _ in sys.stdin:
        result = action.doAction(index)
        print("\t".join(["done", str(result), "%.6f" % time.time()]), flush=True)
    return 0


def watch(app, seconds):
    from gi.repository import GLib

    def changed(event):
        try:
            if event.host_application is not None and event.host_application.name != app.name:
                return
            # Read afresh: the event tells which object changed, not its new name.
            event.source.clear_cache()
            print("\t".join([event.source.getRoleName(), field(event.source.description), field(event.source.name)]),
                  flush=True)
        except Exception as problem:   # an object gone meanwhile
            print("\t".join(["error", field(str(problem))]), flush=True)

    pyatspi.Registry.registerEventListener(changed, "object:property-change:accessible-name")
    print("watching", flush=True)
    GLib.timeout_add_seconds(int(seconds), lambda: pyatspi.Registry.stop() or False)
    pyatspi.Registry.start()
    return 0


def missing(what, name):
    print("missing " + what + " " + name, file=sys.stderr)
    return 1


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    app = application(argv[1])
    if app is None:
        return missing("application", argv[1])
    command, rest = argv[2], argv[3:]
    if command == "tree":
        tree(app)
        return 0
    if command == "table" and len(rest) == 1:
        return table(app, *rest)
    if command == "actions" and len(rest) == 2:
        return actions(app, *rest)
    if command == "watch" and len(rest) == 1:
        return watch(app, *rest)
    if command == "do" and len(rest) == 3:
        return do(app, *rest)
    if command == "armed" and len(rest) == 3:
        return armed(app, *rest)
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
