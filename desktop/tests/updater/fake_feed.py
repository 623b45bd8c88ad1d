"""A fake update feed over HTTPS on loopback, for the updater's tests.

usage: fake_feed.py CERT KEY ROUTES

ROUTES is a JSON file, read again for every request, mapping a request path to
{"status": N, "body": text} or {"status": N, "file": path}. Unknown paths
answer 404. The chosen port is printed on the first line of standard output.
"""

import http.server
import json
import os
import ssl
import sys


class Feed(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        with open(sys.argv[3], encoding="utf-8") as routes_file:
            routes = json.load(routes_file)
        route = routes.get(self.path, {"status": 404, "body": "not found"})
        if "file" in route:
            with open(route["file"], "rb") as body_file:
                body = body_file.read()
        else:
            body = route.get("body", "").encode("utf-8")
        self.send_response(route["status"])
        for name, value in route.get("headers", {}).items():
            self.send_header(name, value)
        if route["status"] != 204:
            self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if route["status"] != 204:
            self.wfile.write(body)

    def log_message(self, format, *args):
        pass


def main():
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Feed)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(sys.argv[1], sys.argv[2])
    server.socket = context.wrap_socket(server.socket, server_side=True)
    # One write with its line end: the test stops reading after the line.
    os.write(sys.stdout.fileno(), f"{server.server_address[1]}\n".encode())
    os.close(sys.stdout.fileno())
    server.serve_forever()


if __name__ == "__main__":
    main()
