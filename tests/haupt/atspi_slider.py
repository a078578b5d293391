#!/usr/bin/python3
"""Looks at a slider of a running program over the accessibility bus (AT-SPI), as a screen
reader does: atspi_slider.py PID NAME [VALUE] sets the slider's value to VALUE where given,
then prints "minimum maximum step current". Exits with 77 when the accessibility libraries are
missing, 1 when the program or the slider cannot be found within ten seconds."""
import sys
import time

from atspi_common import Atspi, application, find


def main():
    pid, name = int(sys.argv[1]), sys.argv[2]
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        app = application(pid)
        slider = find(app, Atspi.Role.SLIDER, name) if app is not None else None
        if slider is not None:
            value = slider.get_value_iface()
            if len(sys.argv) > 3:
                value.set_current_value(float(sys.argv[3]))
            print("%g %g %g %g" % (value.get_minimum_value(), value.get_maximum_value(),
                                   value.get_minimum_increment(), value.get_current_value()))
            return 0
        time.sleep(0.2)
    print("no slider %s in %d" % (name, pid), file=sys.stderr)
    return 1


sys.exit(main())
