"""A crowd of slow clients against a server on this machine, for the
server's tests and its benchmark: each client opens a connection and sends
one byte of a request that never ends at every interval, and connects again
once the server has dropped it, as a stuck browser would. Every client
talks to 127.0.0.1 only, and the crowd stops when told to."""

import os
import resource
import select
import socket
import threading
import time

from waiting import wait

REQUEST = b"GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: " + b"a" * 4000


def raise_open_files(count):
    """Raises this process's limit of open files to hold count clients and a
    few more; False where the hard limit is too low."""
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    wanted = count + 256
    if soft >= wanted or soft == resource.RLIM_INFINITY:
        return True
    if hard != resource.RLIM_INFINITY and hard < wanted:
        return False
    resource.setrlimit(resource.RLIMIT_NOFILE, (wanted, hard))
    return True


class Crowd:
    def __init__(self, port, count, interval):
        self.address = ("127.0.0.1", port)
        self.count = count
        self.interval = interval
        self.clients = []
        self.reconnects = 0
        # How many times every client has sent its next byte.
        self.rounds = 0
        self.stopped = threading.Event()
        self.thread = threading.Thread(target=self.run, daemon=True)

    def connect(self):
        client = socket.socket()
        client.setblocking(False)
        client.connect_ex(self.address)
        return [client, 0]

    def start(self):
        self.clients = [self.connect() for _ in range(self.count)]
        self.thread.start()
        return self

    def drip(self, index):
        client, sent = self.clients[index]
        try:
            if sent < len(REQUEST):
                client.send(REQUEST[sent:sent + 1])
                self.clients[index][1] = sent + 1
        except (BlockingIOError, InterruptedError):
            pass
        except OSError:
            # Dropped by the server, or refused while its queue is full.
            client.close()
            self.clients[index] = self.connect()
            self.reconnects += 1

    def read_drops(self):
        """Notices the clients whose connection the server has closed or
        answered: they connect again at their next byte."""
        poller = select.poll()
        by_fd = {}
        for index, (client, _) in enumerate(self.clients):
            poller.register(client, select.POLLIN | select.POLLHUP | select.POLLERR)
            by_fd[client.fileno()] = index
        for fd, _ in poller.poll(0):
            index = by_fd[fd]
            client = self.clients[index][0]
            try:
                data = client.recv(4096)
            except (BlockingIOError, InterruptedError):
                continue
            except OSError:
                data = b""
            if not data or b"HTTP/1.1" in data:
                client.close()
                self.clients[index] = self.connect()
                self.reconnects += 1

    def run(self):
        while not self.stopped.wait(self.interval):
            self.read_drops()
            for index in range(len(self.clients)):
                self.drip(index)
            self.rounds += 1

    def stop(self):
        self.stopped.set()
        self.thread.join()
        for client, _ in self.clients:
            client.close()
        self.clients = []


def timed_rounds(crowd, rounds, port, path, expected):
    """Times a plain request for path right after each of the crowd's next
    rounds, when the server has just had a byte from every client; returns
    the times."""
    times = []
    for _ in range(rounds):
        passed = crowd.rounds
        wait("the crowd's next round", lambda: crowd.rounds > passed, 4 * crowd.interval)
        times.append(timed_get(port, path, expected))
    return times


def cpu_seconds(pid):
    """The user and system time a process has used so far."""
    with open("/proc/%d/stat" % pid) as file:
        fields = file.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def resident_kib(pid):
    with open("/proc/%d/status" % pid) as file:
        for line in file:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def timed_get(port, path, expected, seconds=60):
    """The seconds a fresh connection takes to get path whole; fails where
    the body is not expected."""
    started = time.monotonic()
    with socket.create_connection(("127.0.0.1", port), timeout=seconds) as connection:
        connection.sendall(b"GET %s HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n" % path.encode())
        answer = b""
        for chunk in iter(lambda: connection.recv(1 << 16), b""):
            answer += chunk
    head, _, body = answer.partition(b"\r\n\r\n")
    if not head.startswith(b"HTTP/1.1 200") or body != expected:
        raise AssertionError("%s came back as %r" % (path, head[:200]))
    return time.monotonic() - started
