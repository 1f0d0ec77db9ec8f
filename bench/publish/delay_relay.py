"""A TCP relay on 127.0.0.1 that makes a slow link: each chunk it reads waits a fixed time
before it goes on, in each direction, so a round trip through it takes twice that time.
The chunks keep their order and the relay never stops reading while chunks wait, so a
client that sends ahead (as SSH does) still gains from it, as on a real link."""

import asyncio
import collections
import threading
import time


async def _carry(reader, writer, hold):
    """Copies reader to writer, each chunk leaving hold seconds after it arrived."""
    waiting = collections.deque()
    arrived = asyncio.Event()

    async def receive():
        while data := await reader.read(65536):
            waiting.append((time.monotonic() + hold, data))
            arrived.set()
        waiting.append((time.monotonic() + hold, b""))
        arrived.set()

    async def send():
        while True:
            while not waiting:
                arrived.clear()
                await arrived.wait()
            due, data = waiting.popleft()
            await asyncio.sleep(max(0.0, due - time.monotonic()))
            if not data:
                break
            writer.write(data)
            await writer.drain()
        writer.close()

    try:
        await asyncio.gather(receive(), send())
    except (ConnectionError, OSError):
        writer.close()


class DelayRelay:
    """Listens on a free port of 127.0.0.1 and relays each connection to target_port, holding
    every chunk hold_ms milliseconds each way. Use it as a context manager."""

    def __init__(self, target_port, hold_ms):
        self.target_port = target_port
        self.hold = hold_ms / 1000
        self.port = 0
        self._loop = asyncio.new_event_loop()
        self._started = threading.Event()
        self._thread = threading.Thread(target=self._serve, daemon=True)

    @property
    def address(self):
        return "127.0.0.1:%d" % self.port

    async def _relay(self, client_reader, client_writer):
        try:
            server_reader, server_writer = await asyncio.open_connection("127.0.0.1",
                                                                         self.target_port)
        except OSError:
            client_writer.close()
            return
        await asyncio.gather(_carry(client_reader, server_writer, self.hold),
                             _carry(server_reader, client_writer, self.hold))

    def _serve(self):
        asyncio.set_event_loop(self._loop)
        server = self._loop.run_until_complete(
            asyncio.start_server(self._relay, "127.0.0.1", 0))
        self.port = server.sockets[0].getsockname()[1]
        self._started.set()
        self._loop.run_forever()
        server.close()
        tasks = asyncio.all_tasks(self._loop)
        for task in tasks:
            task.cancel()
        self._loop.run_until_complete(asyncio.gather(*tasks, return_exceptions=True))

    def __enter__(self):
        self._thread.start()
        self._started.wait()
        return self

    def __exit__(self, *exc):
        self._loop.call_soon_threadsafe(self._loop.stop)
        self._thread.join(timeout=5)
