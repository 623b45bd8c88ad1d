"""The files the program saved and its store, read by tools of their own, never by the program."""
import json
import os
import subprocess
import tempfile
from pathlib import Path


# OCR on one thread: its thread pool waits for a busy machine's cores tens of seconds a page.
ONE_THREAD = dict(os.environ, OMP_THREAD_LIMIT="1")


def run(*command, env=None):
    return subprocess.run(command, capture_output=True, text=True, check=True, env=env).stdout


def pdf_text(path):
    """The text of a PDF that qpdf finds sound."""
    run("qpdf", "--check", str(path))
    return run("pdftotext", "-layout", str(path), "-")


def pdf_page_count(path):
    return int(run("qpdf", "--show-npages", str(path)).strip())


def scanned_pdf_text(path, page=1):
    """The words a page of a PDF made of pictures shows, read by OCR: such a PDF holds no text to extract."""
    run("qpdf", "--check", str(path))
    with tempfile.TemporaryDirectory() as folder:
        image = Path(folder) / "page"
        run("pdftoppm", "-f", str(page), "-l", str(page), "-r", "200", "-gray", "-png", "-singlefile", str(path), str(image))
        return run("tesseract", str(image.with_suffix(".png")), "-", "--psm", "4", env=ONE_THREAD)


def one_line(text):
    """The text with its white space, line breaks included, collapsed to single spaces."""
    return " ".join(text.split())


def stored_workspace(store):
    """The business's workspace state as the store holds it."""
    rows = run("sqlite3", str(store), "SELECT state FROM businesses;").splitlines()
    assert len(rows) == 1, f"the store holds {len(rows)} businesses, not one"
    return json.loads(rows[0])


def integrity_check(store):
    return run("sqlite3", str(store), "PRAGMA integrity_check;").strip()
