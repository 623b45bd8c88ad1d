"""A release of the program for the update road: a minisign key pair made for the run (the test release key, which
only the automated build is given), an installer that leaves a mark when it runs, signed as the release it is, and
the update feed's answer offering it through the fake portal."""
import base64
import json
import shlex
import subprocess
from pathlib import Path

RUNNING_VERSION = "1.0.0"
FEED_PATH = f"/api/software/updates/kvt/stable/linux/x86_64/{RUNNING_VERSION}"


def release_comment(version):
    """The trusted comment a release's signature carries."""
    return f"QUORIN KVT {version} for linux-x86_64"


class TestRelease:
    """`padding` bytes of comment after the installer's last command make its package as large as a real one."""

    def __init__(self, folder, version="1.0.1", padding=0):
        self.folder = Path(folder)
        self.folder.mkdir(parents=True)
        self.version = version
        self.marker = self.folder / "installer-ran"
        self.public_key = self.folder / "release.pub"
        secret_key = self.folder / "release.key"
        subprocess.run(["minisign", "-G", "-W", "-f", "-p", str(self.public_key), "-s", str(secret_key)],
                       check=True, capture_output=True)
        self.package = self.folder / "quorin-kvt-installer"
        part = shlex.quote(f"{self.marker}.part")
        script = f'#!/bin/sh\necho "$0" > {part} && mv {part} {shlex.quote(str(self.marker))}\nexit 0\n'
        self.package.write_bytes(script.encode() + (b"#" * padding + b"\n" if padding else b""))
        signature = Path(f"{self.package}.minisig")
        subprocess.run(["minisign", "-S", "-s", str(secret_key), "-m", str(self.package), "-x", str(signature),
                        "-t", release_comment(version)], check=True, capture_output=True)
        self.signature = base64.b64encode(signature.read_bytes()).decode()

    def offer(self, portal, notes, package_path, gate="", gate_after=16):
        """Offers the release on `portal`; its package is held at `gate`, when given, after `gate_after` bytes."""
        release = {"version": self.version, "notes": notes, "pub_date": "2026-03-01T08:00:00Z",
                   "platforms": {"linux-x86_64": {"url": portal.base + package_path, "signature": self.signature}}}
        portal.script({"path": FEED_PATH, "status": 200, "body": json.dumps(release)})
        portal.script({"path": package_path, "status": 200, "bodyFile": str(self.package),
                       "contentType": "application/octet-stream", "gate": gate, "gateAfter": gate_after})
