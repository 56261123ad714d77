"""A Wayland compositor that takes a client's top-level window and then
falls silent: it stands between the client and a real compositor, passing
what each sends (descriptors included), until the client asks for its
xdg_toplevel; from then on the client hears nothing more. Listens on the
socket given as the first argument, passes to the one given as the second,
and prints a line once it listens."""
import os
import select
import socket
import struct
import sys

DESCRIPTORS = 28  # what one message of libwayland carries at most


def string_at(data, offset):
    length = struct.unpack_from("=I", data, offset)[0]
    return data[offset + 4:offset + 4 + length - 1].decode(), offset + 4 + (length + 3) // 4 * 4


class Client:
    """What the client's requests have made: its registry, its xdg_wm_base
    and xdg_surfaces, by id; whether it has asked for a top-level window."""

    def __init__(self):
        self.pending = b""
        self.registry = None
        self.wm_base = None
        self.surfaces = set()
        self.asked = False

    def hear(self, data):
        self.pending += data
        while len(self.pending) >= 8:
            sender, word = struct.unpack_from("=II", self.pending)
            size, opcode = word >> 16, word & 0xFFFF
            if size < 8 or len(self.pending) < size:
                return
            self.request(sender, opcode, self.pending[8:size])
            self.pending = self.pending[size:]

    def request(self, sender, opcode, arguments):
        if sender == 1 and opcode == 1:  # wl_display.get_registry
            self.registry = struct.unpack_from("=I", arguments)[0]
        elif sender == self.registry and opcode == 0:  # wl_registry.bind
            interface, offset = string_at(arguments, 4)
            if interface == "xdg_wm_base":
                self.wm_base = struct.unpack_from("=I", arguments, offset + 4)[0]
        elif sender == self.wm_base and opcode == 2:  # xdg_wm_base.get_xdg_surface
            self.surfaces.add(struct.unpack_from("=I", arguments)[0])
        elif sender in self.surfaces and opcode == 1:  # xdg_surface.get_toplevel
            self.asked = True


def serve(client, upstream):
    state = Client()
    while True:
        readable, _, _ = select.select([client, upstream], [], [])
        for source in readable:
            data, fds, _, _ = socket.recv_fds(source, 65536, DESCRIPTORS)
            if not data:
                return
            if source is client:
                state.hear(data)
                socket.send_fds(upstream, [data], fds)
            elif not state.asked:
                socket.send_fds(client, [data], fds)
            for fd in fds:
                os.close(fd)


def main():
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    server.bind(sys.argv[1])
    server.listen(8)
    print(flush=True)
    while True:
        client, _ = server.accept()
        upstream = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        upstream.connect(sys.argv[2])
        if os.fork() == 0:
            server.close()
            serve(client, upstream)
            os._exit(0)
        client.close()
        upstream.close()


main()
