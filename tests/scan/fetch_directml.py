#!/usr/bin/env python3
"""Fetches Microsoft's redistributable DirectML.dll for the graphics card test's one row where
DMLCreateDevice succeeds: the copy inside the npm package onnxruntime-node, taken straight from
the npm registry (no npm needed). It is Microsoft's binary under Microsoft's terms: the tests put
it into their private Wine prefix only; it is never shipped or committed.

usage: fetch_directml.py CACHE_DIR

Writes CACHE_DIR/DirectML.dll once; later runs find it there and download nothing. The package
tarball (about 86 MB) is streamed, checked against the registry's SHA-512 and only that one file
is kept. When anything fails (no network, a changed package, a time limit of 300 s) it writes the
reason to CACHE_DIR/failure.txt and still exits 0: the row that needs the library skips then.
"""
import base64
import hashlib
import json
import os
import sys
import tarfile
import time
import urllib.request

PACKAGE = "onnxruntime-node"
VERSION = "1.24.1"
MEMBER = "package/bin/napi-v6/win32/x64/DirectML.dll"
REGISTRY = "https://registry.npmjs.org"
TIME_LIMIT_S = 300
SOCKET_TIMEOUT_S = 30


class HashingReader:
    """The response body, hashed as it is read, with the overall time limit checked."""

    def __init__(self, body, deadline):
        self.body = body
        self.deadline = deadline
        self.sha512 = hashlib.sha512()
        self.size = 0

    def read(self, n=-1):
        if time.monotonic() > self.deadline:
            raise TimeoutError(f"no complete download within {TIME_LIMIT_S} s")
        data = self.body.read(n)
        self.sha512.update(data)
        self.size += len(data)
        return data


def fetch(cache_dir):
    deadline = time.monotonic() + TIME_LIMIT_S
    url = f"{REGISTRY}/{PACKAGE}/{VERSION}"
    with urllib.request.urlopen(url, timeout=SOCKET_TIMEOUT_S) as response:
        dist = json.load(response)["dist"]
    tarball, integrity = dist["tarball"], dist.get("integrity", "")
    if not integrity.startswith("sha512-"):
        raise ValueError(f"the registry gives no SHA-512 for {PACKAGE} {VERSION}")
    expected = base64.b64decode(integrity[len("sha512-"):])

    library = None
    with urllib.request.urlopen(tarball, timeout=SOCKET_TIMEOUT_S) as response:
        body = HashingReader(response, deadline)
        with tarfile.open(fileobj=body, mode="r|gz") as archive:
            for member in archive:
                if member.name == MEMBER and member.isfile():
                    library = archive.extractfile(member).read()
        while body.read(1 << 20):  # the rest after the archive's end, for the checksum
            pass
    if body.sha512.digest() != expected:
        raise ValueError(f"{tarball} ({body.size} bytes) does not match the registry's SHA-512")
    if library is None:
        raise ValueError(f"{PACKAGE} {VERSION} holds no {MEMBER}")
    if library[:2] != b"MZ":
        raise ValueError(f"{MEMBER} is not a Windows library")

    partial = os.path.join(cache_dir, "DirectML.dll.partial")
    with open(partial, "wb") as out:
        out.write(library)
    os.replace(partial, os.path.join(cache_dir, "DirectML.dll"))
    return f"{PACKAGE} {VERSION}: {MEMBER}, {len(library)} bytes, SHA-256 {hashlib.sha256(library).hexdigest()}"


def main():
    if len(sys.argv) != 2:
        print("usage: fetch_directml.py CACHE_DIR", file=sys.stderr)
        return 2
    cache_dir = sys.argv[1]
    os.makedirs(cache_dir, exist_ok=True)
    library = os.path.join(cache_dir, "DirectML.dll")
    failure = os.path.join(cache_dir, "failure.txt")
    if os.path.isfile(library):
        print(f"DirectML.dll already in {cache_dir}")
        return 0
    try:
        print(fetch(cache_dir))
        if os.path.exists(failure):
            os.remove(failure)
    except Exception as error:  # every failure only makes the row skip
        reason = f"{PACKAGE} {VERSION} from {REGISTRY}: {type(error).__name__}: {error}"
        with open(failure, "w", encoding="utf-8") as out:
            out.write(reason + "\n")
        print(f"DirectML.dll not fetched ({reason}); the row that needs it skips")
    return 0


if __name__ == "__main__":
    sys.exit(main())
