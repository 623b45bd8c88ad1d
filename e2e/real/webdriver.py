"""A small W3C WebDriver client for WebKitWebDriver: the commands the journey uses."""
import json
import time
import urllib.error
import urllib.request

ELEMENT_KEY = "element-6066-11e4-a52e-4f735466cecf"
COMMAND_TIMEOUT_SECONDS = 60
# Starting a session starts the program and waits for its main window, which a busy machine slows the most.
SESSION_START_SECONDS = 180


class WebDriverError(Exception):
    pass


class Session:
    def __init__(self, base, session_id):
        self.base = base
        self.id = session_id

    def call(self, method, path, body=None):
        return request(method, f"{self.base}/session/{self.id}{path}", body)

    def execute(self, script, *args):
        return self.call("POST", "/execute/sync", {"script": script, "args": list(args)})

    def execute_async(self, script, *args):
        return self.call("POST", "/execute/async", {"script": script, "args": list(args)})

    def click(self, element):
        self.call("POST", f"/element/{element[ELEMENT_KEY]}/click", {})

    def send_keys(self, element, text):
        self.call("POST", f"/element/{element[ELEMENT_KEY]}/value", {"text": text})

    def press_keys_apart(self, key, times, pause_ms):
        """Presses `key` (a WebDriver key code) `times` times on the focused element, `pause_ms` apart."""
        steps = []
        for index in range(times):
            if index:
                steps.append({"type": "pause", "duration": pause_ms})
            steps += [{"type": "keyDown", "value": key}, {"type": "keyUp", "value": key}]
        self.call("POST", "/actions", {"actions": [{"type": "key", "id": "keyboard", "actions": steps}]})
        self.call("DELETE", "/actions")

    def close(self):
        try:
            request("DELETE", f"{self.base}/session/{self.id}")
        except (WebDriverError, OSError):
            pass


def request(method, url, body=None, seconds=COMMAND_TIMEOUT_SECONDS):
    data = None if body is None else json.dumps(body).encode()
    message = urllib.request.Request(url, data=data, method=method, headers={"Content-Type": "application/json"})
    try:
        with urllib.request.urlopen(message, timeout=seconds) as answer:
            return json.loads(answer.read() or b"null").get("value")
    except urllib.error.HTTPError as failure:
        detail = failure.read().decode(errors="replace")
        raise WebDriverError(f"{method} {url}: {failure.code} {detail}") from None


def wait_for_driver(base, seconds=20):
    deadline = time.monotonic() + seconds
    while True:
        try:
            return request("GET", f"{base}/status")
        except OSError:
            if time.monotonic() > deadline:
                raise
            time.sleep(0.2)


def start_session(base, binary, args=(), seconds=SESSION_START_SECONDS):
    capabilities = {
        "capabilities": {
            "alwaysMatch": {
                "webkitgtk:browserOptions": {"binary": str(binary), "args": list(args)},
            }
        }
    }
    value = request("POST", f"{base}/session", capabilities, seconds)
    return Session(base, value["sessionId"])
