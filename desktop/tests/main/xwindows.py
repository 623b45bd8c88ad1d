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


def exit_code(process, seconds):
    """The process's exit code once it has ended, or None when it had not
    after `seconds` and was killed."""
    try:
        return process.wait(timeout=seconds)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
        return None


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
_composite = ctypes.CDLL(ctypes.util.find_library("Xcomposite"))
_x.XOpenDisplay.restype = ctypes.c_void_p
_x.XOpenDisplay.argtypes = [ctypes.c_char_p]
_x.XCloseDisplay.argtypes = [ctypes.c_void_p]
_x.XDefaultRootWindow.restype = ctypes.c_ulong
_x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
_x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
_x.XConnectionNumber.argtypes = [ctypes.c_void_p]
_x.XPending.argtypes = [ctypes.c_void_p]
_x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
_x.XFlush.argtypes = [ctypes.c_void_p]
_x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
_x.XInternAtom.restype = ctypes.c_ulong
_x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
_x.XGetWindowProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long,
                                  ctypes.c_int, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                  ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
                                  ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
_x.XFree.argtypes = [ctypes.c_void_p]
_x.XDestroyWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
_x.XFreePixmap.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
_x.XGetGeometry.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                            *[ctypes.POINTER(ctypes.c_int)] * 2, *[ctypes.POINTER(ctypes.c_uint)] * 4]
_composite.XCompositeRedirectSubwindows.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int]
_composite.XCompositeNameWindowPixmap.restype = ctypes.c_ulong
_composite.XCompositeNameWindowPixmap.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
_MAP_NOTIFY = 19
_SUBSTRUCTURE_NOTIFY = 1 << 19
_ANY_PROPERTY_TYPE = 0
_REDIRECT_AUTOMATIC = 0


class _XErrorEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("display", ctypes.c_void_p), ("resourceid", ctypes.c_ulong),
                ("serial", ctypes.c_ulong), ("error_code", ctypes.c_ubyte), ("request_code", ctypes.c_ubyte),
                ("minor_code", ctypes.c_ubyte)]


# An X request of these tests that fails (a window already gone) is counted
# here rather than ending the test, as Xlib's own handler would.
_x_errors = []
_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.POINTER(_XErrorEvent))
_on_x_error = _ERROR_HANDLER(lambda _, error: _x_errors.append(error.contents.error_code) or 0)
_x.XSetErrorHandler.restype = ctypes.c_void_p
_x.XSetErrorHandler.argtypes = [_ERROR_HANDLER]
_x.XSetErrorHandler(_on_x_error)


def _failed(display, request):
    """Makes the request and waits for the X server's answer; whether it failed."""
    errors = len(_x_errors)
    result = request()
    _x.XSync(display, 0)
    return len(_x_errors) > errors, result


# How long a display just started may take to accept a connection.
OPEN_SECONDS = 30


def _open_display(name):
    """A connection to the display, once it accepts one."""
    opened = []
    if not wait_for(lambda: opened.append(_x.XOpenDisplay(name.encode())) or opened[-1], OPEN_SECONDS):
        raise RuntimeError(f"the display {name!r} accepts no connection")
    return opened[-1]


class MapWatch:
    """Times of the first map of top-level windows, by title, read from the
    X server's own notifications rather than by polling, and their ids in
    `windows`.

    With `kept` titles, every top-level window draws into a picture of its
    own, which the X server shows on the screen as before; the picture of a
    window with a kept title is held from its map on, past the window's end,
    so that what it last showed can be read however late the reader comes."""

    def __init__(self, display, kept=()):
        self.display = _open_display(display)
        self.root = _x.XDefaultRootWindow(self.display)
        self.kept = set(kept)
        self.windows = {}
        self.pictures = {}
        if self.kept:
            _composite.XCompositeRedirectSubwindows(self.display, self.root, _REDIRECT_AUTOMATIC)
        _x.XSelectInput(self.display, self.root, _SUBSTRUCTURE_NOTIFY)
        _x.XSync(self.display, 0)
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

    def wait_for(self, titles, deadline, on_map=None):
        """Monotonic time at which each title was first mapped; titles not
        mapped by the deadline are left out. `on_map(title, window)` is
        called as each is first seen."""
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
            window = event[5]
            title = self.title(window)
            if title in titles and title not in seen:
                seen[title] = at
                self.windows[title] = window
                if title in self.kept:
                    self._keep_picture(title, window)
                if on_map:
                    on_map(title, window)
        return seen

    def _keep_picture(self, title, window):
        failed, pixmap = _failed(self.display, lambda: _composite.XCompositeNameWindowPixmap(self.display, window))
        if not failed:
            self.pictures[title] = pixmap

    def picture(self, title):
        """What the window of that title showed last: (width, height, pixels
        4 bytes each (blue, green, red, unused) row after row); None when its
        picture was not kept (it had ended before it could be)."""
        pixmap = self.pictures.get(title)
        if pixmap is None:
            return None
        root, at = ctypes.c_ulong(), [ctypes.c_int() for _ in range(2)]
        width, height, border, depth = (ctypes.c_uint() for _ in range(4))
        _x.XGetGeometry(self.display, pixmap, ctypes.byref(root), *map(ctypes.byref, at), ctypes.byref(width),
                        ctypes.byref(height), ctypes.byref(border), ctypes.byref(depth))
        return width.value, height.value, _read_pixels(self.display, pixmap, width.value, height.value)

    def destroy(self, window):
        """Destroys a window as another program would (a window manager's kill)."""
        _x.XDestroyWindow(self.display, window)
        _x.XFlush(self.display)

    def close(self):
        for pixmap in self.pictures.values():
            _x.XFreePixmap(self.display, pixmap)
        _x.XCloseDisplay(self.display)


class _XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


_x.XGetImage.restype = ctypes.POINTER(_XImage)
_x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                         ctypes.c_ulong, ctypes.c_int]
_x.XDestroyImage.argtypes = [ctypes.POINTER(_XImage)]
_Z_PIXMAP = 2
_ALL_PLANES = 0xFFFFFFFF


def _read_pixels(display, drawable, width, height):
    image = _x.XGetImage(display, drawable, 0, 0, width, height, _ALL_PLANES, _Z_PIXMAP)
    try:
        row = image.contents.bytes_per_line
        data = ctypes.string_at(image.contents.data, row * height)
    finally:
        _x.XDestroyImage(image)
    return b"".join(data[line * row:line * row + width * 4] for line in range(height))


def colours_in(pixels):
    """How many colours the pixels read hold."""
    return len({pixel & 0xFFFFFF for pixel in set(memoryview(pixels).cast("I"))})


def save_png(width, height, pixels, path):
    """Writes the pixels read as a PNG file."""
    rgb = bytearray(width * height * 3)
    rgb[0::3], rgb[1::3], rgb[2::3] = pixels[2::4], pixels[1::4], pixels[0::4]
    header = f"P6 {width} {height} 255\n".encode()
    subprocess.run(["convert", "ppm:-", str(path)], input=header + bytes(rgb), check=True)
