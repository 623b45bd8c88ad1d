"""A private X server and a look at its windows, for tests and benchmarks of
the real program."""
import ctypes
import ctypes.util
import os
import select
import subprocess
import time


def wait_for(condition, seconds):
    """Looks at `condition` until it holds or `seconds` have passed; whether it held."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.05)
    return False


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


_x = ctypes.CDLL(ctypes.util.find_library("X11"))
_x.XOpenDisplay.restype = ctypes.c_void_p
_x.XOpenDisplay.argtypes = [ctypes.c_char_p]
_x.XDefaultRootWindow.restype = ctypes.c_ulong
_x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
_x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
_x.XConnectionNumber.argtypes = [ctypes.c_void_p]
_x.XPending.argtypes = [ctypes.c_void_p]
_x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
_x.XFlush.argtypes = [ctypes.c_void_p]
_x.XInternAtom.restype = ctypes.c_ulong
_x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
_x.XGetWindowProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long,
                                  ctypes.c_int, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                  ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
                                  ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
_x.XFree.argtypes = [ctypes.c_void_p]
_MAP_NOTIFY = 19
_SUBSTRUCTURE_NOTIFY = 1 << 19
_ANY_PROPERTY_TYPE = 0


class MapWatch:
    """Times of the first map of top-level windows, by title, read from the
    X server's own notifications rather than by polling."""

    def __init__(self, display):
        self.display = _x.XOpenDisplay(display.encode())
        _x.XSelectInput(self.display, _x.XDefaultRootWindow(self.display), _SUBSTRUCTURE_NOTIFY)
        _x.XFlush(self.display)
        self.net_wm_name = _x.XInternAtom(self.display, b"_NET_WM_NAME", 0)

    def title(self, window):
        actual_type, actual_format = ctypes.c_ulong(), ctypes.c_int()
        items, after, data = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
        if _x.XGetWindowProperty(self.display, window, self.net_wm_name, 0, 1024, 0, _ANY_PROPERTY_TYPE,
                                ctypes.byref(actual_type), ctypes.byref(actual_format), ctypes.byref(items),
                                ctypes.byref(after), ctypes.byref(data)) != 0 or not data.value:
            return None
        title = ctypes.string_at(data.value, items.value).decode("utf-8", "replace")
        _x.XFree(data)
        return title

    def wait_for(self, titles, deadline):
        """Monotonic time at which each title was first mapped; titles not
        mapped by the deadline are left out."""
        seen = {}
        event = (ctypes.c_long * 24)()
        while len(seen) < len(titles) and time.monotonic() < deadline:
            if not _x.XPending(self.display):
                select.select([_x.XConnectionNumber(self.display)], [], [], max(0, deadline - time.monotonic()))
                continue
            _x.XNextEvent(self.display, event)
            if ctypes.c_int.from_buffer(event).value != _MAP_NOTIFY:
                continue
            at = time.monotonic()
            title = self.title(event[5])
            if title in titles and title not in seen:
                seen[title] = at
        return seen


class _XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


_x.XGetImage.restype = ctypes.POINTER(_XImage)
_x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                         ctypes.c_ulong, ctypes.c_int]
_x.XDestroyImage.argtypes = [ctypes.POINTER(_XImage)]
_x.XCloseDisplay.argtypes = [ctypes.c_void_p]
_Z_PIXMAP = 2
_ALL_PLANES = 0xFFFFFFFF


class ScreenArea:
    """A place on the screen, read straight from the X server: a read takes a few milliseconds where a screenshot
    tool takes a second on a busy machine, so that a window shown briefly is not missed."""

    def __init__(self, display, x, y, width, height):
        self.display = _x.XOpenDisplay(display.encode())
        self.root = _x.XDefaultRootWindow(self.display)
        self.place = (x, y, width, height)

    def read(self):
        """The place's pixels, 4 bytes each (blue, green, red, unused), row after row."""
        x, y, width, height = self.place
        image = _x.XGetImage(self.display, self.root, x, y, width, height, _ALL_PLANES, _Z_PIXMAP)
        try:
            row = image.contents.bytes_per_line
            data = ctypes.string_at(image.contents.data, row * height)
        finally:
            _x.XDestroyImage(image)
        return b"".join(data[line * row:line * row + width * 4] for line in range(height))

    @staticmethod
    def colours(pixels):
        return len({pixel & 0xFFFFFF for pixel in set(memoryview(pixels).cast("I"))})

    def save_png(self, pixels, path):
        """Writes the pixels read as a PNG file."""
        _, _, width, height = self.place
        rgb = bytearray(width * height * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = pixels[2::4], pixels[1::4], pixels[0::4]
        header = f"P6 {width} {height} 255\n".encode()
        subprocess.run(["convert", "ppm:-", str(path)], input=header + bytes(rgb), check=True)

    def close(self):
        _x.XCloseDisplay(self.display)
