"""A private X server and a look at its windows, for tests and benchmarks of
the real program."""
import os
import subprocess


def start_x():
    """Starts Xvfb on a free display; returns (process, display name)."""
    read_fd, write_fd = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
        pass_fds=[write_fd], stderr=subprocess.DEVNULL)
    os.close(write_fd)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_fd, 1)
        if not chunk:
            break
        number += chunk
    os.close(read_fd)
    return server, ":" + number.decode().strip()


def visible(env, title):
    """Ids of the mapped windows whose title is exactly `title`."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"],
                           env=env, capture_output=True, text=True)
    return [w for w in found.stdout.split() if w]


def geometry(env, window):
    out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], env=env,
                         capture_output=True, text=True).stdout
    values = dict(line.split("=", 1) for line in out.split() if "=" in line)
    return int(values.get("WIDTH", 0)), int(values.get("HEIGHT", 0))


SPLASH = "QUORIN KVT — Starting"
MAIN = "QUORIN KVT"
