# SPDX-License-Identifier: MIT
"""A tiny client of the web engine's remote debugging protocol: the page list over HTTP, and
Runtime.evaluate over a WebSocket, written with the standard library alone."""

import base64
import http.client
import json
import os
import socket
import struct
import urllib.parse


def list_pages(port):
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=10)
    try:
        connection.request("GET", "/json/list")
        response = connection.getresponse()
        if response.status != 200:
            raise OSError(f"/json/list answered {response.status}")
        return [page for page in json.loads(response.read()) if page.get("type") == "page"]
    finally:
        connection.close()


class WebSocket:
    """Just enough of RFC 6455 for a client: the handshake, masked text frames out, and
    unmasked text frames in (fragments joined, pings answered)."""

    def __init__(self, url, timeout=20):
        parts = urllib.parse.urlsplit(url)
        self._socket = socket.create_connection((parts.hostname, parts.port), timeout=timeout)
        key = base64.b64encode(os.urandom(16)).decode()
        request = (f"GET {parts.path} HTTP/1.1\r\nHost: {parts.hostname}:{parts.port}\r\n"
                   "Upgrade: websocket\r\nConnection: Upgrade\r\n"
                   f"Sec-WebSocket-Key: {key}\r\nSec-WebSocket-Version: 13\r\n\r\n")
        self._socket.sendall(request.encode())
        head = b""
        while b"\r\n\r\n" not in head:
            chunk = self._socket.recv(4096)
            if not chunk:
                raise OSError("the debugging port closed during the handshake")
            head += chunk
        status_line = head.split(b"\r\n", 1)[0]
        if b" 101 " not in status_line + b" ":
            raise OSError(f"no WebSocket: {status_line!r}")
        self._buffer = head.split(b"\r\n\r\n", 1)[1]

    def close(self):
        self._socket.close()

    def _read(self, count):
        while len(self._buffer) < count:
            chunk = self._socket.recv(65536)
            if not chunk:
                raise OSError("the debugging port closed")
            self._buffer += chunk
        data, self._buffer = self._buffer[:count], self._buffer[count:]
        return data

    def _send_frame(self, opcode, payload):
        header = bytes([0x80 | opcode])
        length = len(payload)
        if length < 126:
            header += bytes([0x80 | length])
        elif length < 1 << 16:
            header += bytes([0x80 | 126]) + struct.pack(">H", length)
        else:
            header += bytes([0x80 | 127]) + struct.pack(">Q", length)
        mask = os.urandom(4)
        masked = bytes(byte ^ mask[i % 4] for i, byte in enumerate(payload))
        self._socket.sendall(header + mask + masked)

    def send_text(self, text):
        self._send_frame(0x1, text.encode())

    def receive_text(self):
        message = b""
        while True:
            first, second = self._read(2)
            opcode = first & 0x0F
            length = second & 0x7F
            if length == 126:
                length = struct.unpack(">H", self._read(2))[0]
            elif length == 127:
                length = struct.unpack(">Q", self._read(8))[0]
            mask = self._read(4) if second & 0x80 else None
            payload = self._read(length)
            if mask:
                payload = bytes(byte ^ mask[i % 4] for i, byte in enumerate(payload))
            if opcode == 0x9:  # ping
                self._send_frame(0xA, payload)
                continue
            if opcode == 0x8:
                raise OSError("the debugging port closed the WebSocket")
            if opcode in (0x0, 0x1, 0x2):
                message += payload
                if first & 0x80:
                    return message.decode()


def evaluate(port, expression):
    """The value of a JavaScript expression in the first page, or None when there is no page."""
    pages = [page for page in list_pages(port) if "webSocketDebuggerUrl" in page]
    if not pages:
        return None
    socket_ = WebSocket(pages[0]["webSocketDebuggerUrl"])
    try:
        socket_.send_text(json.dumps({"id": 1, "method": "Runtime.evaluate",
                                      "params": {"expression": expression,
                                                 "returnByValue": True}}))
        while True:
            answer = json.loads(socket_.receive_text())
            if answer.get("id") == 1:
                return answer.get("result", {}).get("result", {}).get("value")
    finally:
        socket_.close()
