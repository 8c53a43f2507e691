#!/usr/bin/env python3
"""vantle-service between providers of the worst kind and clients that wait or go."""

import hashlib
import http.client
import json
import os
import re
import signal
import socket
import ssl
import struct
import subprocess
import tempfile
import threading
import time
import unittest
from collections import Counter
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path
from unittest.mock import patch

from driver.ai import EVENTS, KEY, OTHER, PICTURE, AITest, ProviderTest, events, field, picture
from driver.options import take_options
from driver.provider import IMAGE_MODEL, MODEL, Provider
from driver.waiting import until


class Chat(ProviderTest):
    """What a provider must not get, and how little of it is taken."""

    def test_its_key_goes_nowhere_else(self):
        other = Provider()
        self.addCleanup(other.close)
        for status in (301, 302, 303, 307, 308):
            away = [("Location", f"http://localhost:{other.port}/v1/chat/completions")]
            self.fails(lambda handler, _, status=status: handler.reply(status, b"", headers=away), f"HTTP {status}", "elsewhere")
        self.assertEqual(other.requests, [])
        # A picture that lies with another service is fetched without it.
        url = other.base_url.replace("/v1", "/picture")
        other.raw = lambda handler, _: handler.reply(200, PICTURE, "image/png")
        self.provider.raw = lambda handler, _: handler.reply(200, {"data": [{"url": url}]})
        self.assertEqual(self.post("/v1/image-generate", [field("prompt", "a cat")]).status, 200)
        self.assertEqual(self.provider.requests[-1].headers["Authorization"], f"Bearer {KEY}")
        self.assertNotIn(KEY, str(other.requests[0].headers))

    def test_more_pictures_than_anybody_wants_are_not_fetched(self):
        url = self.provider.base_url.replace("/v1", "/picture")

        def many(handler, request):
            if request.path == "/picture":
                return handler.reply(200, PICTURE, "image/png")
            return handler.reply(200, {"data": [{"url": url}] * 500})

        self.provider.raw = many
        answer = self.post("/v1/image-generate", [field("prompt", "a cat")])
        self.assertEqual((answer.status, len(answer.json["images"])), (200, 4))
        self.assertEqual(len(self.provider.requests), 5)

    def test_what_is_said_is_what_was_chosen_and_no_more(self):
        words = [field("prompt", "a cat"), field("size", "auto"), field("quality", " auto ")]
        self.assertEqual(self.post("/v1/image-generate", words).status, 200)
        self.assertEqual(self.provider.requests[-1].json, {"model": IMAGE_MODEL, "prompt": "a cat"})
        history = [{"question": f"question {number}", "answer": f"answer {number}"} for number in range(60)]
        self.assertEqual(self.post("/v1/answers", {"question": "now?", "history": history}).status, 200)
        _, first, *_, last, question = self.provider.requests[-1].texts
        self.assertEqual((first, last, question), ("question 10", "answer 59", "now?"))

    def test_pictures_leave_with_their_request(self):
        large = [picture("file", PICTURE + bytes(19_000_000)), *[picture("files", PICTURE + bytes(19_000_000))] * 2]
        for _ in range(12):
            self.assertEqual(self.post("/v1/image-answers", large).body, b"There is no question.\n")
        self.assertLess(self.service.memory("VmHWM"), 150_000)

    def test_long_answers_take_no_memory(self):
        def endless(head, piece):
            def answer(handler, _):
                handler.close_connection = True
                handler.wfile.write(b"HTTP/1.1 200 OK\r\nConnection: close\r\n" + head + b"\r\n\r\n")
                while True:
                    handler.wfile.write(piece)

            return answer

        before = self.service.memory("VmHWM")
        self.fails(endless(b"Content-Type: application/json", b" " * 65536), "too long")
        self.fails(endless(b"Content-Type: text/event-stream", b"x" * 65536), "too long", headers=EVENTS)
        # Comments are no answer, however many come.
        self.fails(endless(b"Content-Type: text/event-stream", b": still here\n\n" * 4000), "within 2 seconds", headers=EVENTS)
        self.fails(endless(b"X-Long: ", b"x" * 65536), "")
        self.assertLess(self.service.memory("VmHWM") - before, 40_000)


class Settings(ProviderTest):
    """What no provider may be."""

    def test_a_key_leaves_this_computer_encrypted_or_not_at_all(self):
        key = self.folder() / "key"
        for content, base, words in (
            ("k3y", "http://192.0.2.1/v1", "over https only"),
            ("k3y", "http://127.0.0.1.example.org/v1", "over https only"),
            ("a\tb", self.provider.base_url, "characters that no key has"),
            ("k3y", "https://user:password@example.org/v1", "its base URL is none"),
            ("", "https://example.org/v1", "there is no key"),
        ):
            key.write_text(content + "\n")
            told = ["--ai-provider", "openai", "--ai-base-url", base, "--ai-key-file", str(key)]
            ran = subprocess.run([self.program, "serve", *told], capture_output=True, text=True, timeout=5)
            self.assertEqual((ran.returncode, words in ran.stderr), (2, True), (base, ran.stderr[:200]))
            self.assertNotIn("k3y", ran.stderr)


class Proxied(ProviderTest):
    """With a proxy for the world outside, which is not asked for what is here."""

    def setUp(self):
        self.enterContext(patch.dict("os.environ", {"http_proxy": "http://127.0.0.1:9", "no_proxy": ""}))
        super().setUp()

    def test_a_provider_on_this_computer_is_reached_directly(self):
        self.assertEqual(self.post("/v1/answers", {"question": "a"}).json, {"answer": "the answer is 42"})


class Secure(ProviderTest):
    """Behind TLS, with a certificate that nobody vouches for."""

    def ai_arguments(self):
        text = (Path(__file__).parent.parent / "support" / "test_certificate.h").read_text()
        pem = self.folder() / "pem"
        pem.write_text("\n".join(re.findall(r'"([^"\n]*)\\n"', text)))
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(pem)
        self.provider._server.socket = context.wrap_socket(self.provider._server.socket, server_side=True)
        words = [word.replace("http://", "https://") for word in self.provider.arguments]
        return [*words, *self.limits()]

    def test_nothing_is_sent_to_whom_nobody_knows(self):
        for headers in ({}, EVENTS):
            self.fails(None, "cannot be reached", headers=headers)
        self.assertEqual((self.provider.requests, self.used()), ([], {}))


class Commands(ProviderTest):
    """A program in the place of a provider."""

    def ai_arguments(self):
        self.script = self.folder() / "an agent"
        self.becomes("cat")
        return ["--ai-provider", "command", "--ai-command", f"'{self.script}' -p \"a b\"", *self.limits()]

    def becomes(self, text):
        self.script.write_text("#!/bin/sh\n" + text)
        self.script.chmod(0o700)

    def says(self, text, question="why?"):
        self.becomes(text)
        begun = time.monotonic()
        answer = self.post("/v1/answers", {"question": question})
        self.assertLess(time.monotonic() - begun, 4)
        return answer.status, answer.body.decode()

    def refuses(self, text, words, question="why?"):
        status, said = self.says(text, question)
        self.assertEqual((status, words in said), (502, True), said)

    def test_it_is_told_everything_and_finds_the_pictures(self):
        self.becomes('printf "%s|" "$0" "$@" "$PWD"; stat -c %a .; cat; sha256sum picture-*')
        history = json.dumps([{"question": "before?", "answer": "so"}])
        parts = [picture("file"), picture("files", OTHER), field("question", "wh`at` $HOME?"), field("history", history)]
        said = self.post("/v1/image-answers", parts).json["answer"]
        words = said.split("|")
        self.assertEqual(words[:3], [str(self.script), "-p", "a b"])
        self.assertTrue(words[3].startswith(str(self.service.data / "ai")), words[3])
        self.assertTrue(words[4].startswith("700\n"))
        self.assertLess(said.index("Question: before?"), said.index("Answer: so"))
        self.assertIn("wh`at` $HOME?", said)
        for number, content in enumerate((PICTURE, OTHER), 1):
            self.assertIn(f"{words[3]}/picture-{number}.png\n", said)
            self.assertIn(f"{hashlib.sha256(content).hexdigest()}  picture-{number}.png", said)
        self.assertEqual(list((self.service.data / "ai").iterdir()), [])
        self.assertEqual(self.used(), {"image_answers": 1})

    def test_its_answer_goes_out_as_it_comes(self):
        gates = [self.folder() / "gate" for _ in range(3)]
        for gate in gates:
            os.mkfifo(gate)
        steps = zip(("one", " tw\\303", "\\266"), gates)
        self.becomes("\n".join(f"printf '{said}'; read x <'{gate}'" for said, gate in steps))
        connection = http.client.HTTPConnection("127.0.0.1", self.service.port, timeout=20)
        self.addCleanup(connection.close)
        headers = EVENTS | {"Content-Type": "application/json", "Authorization": f"Bearer {self.service.token}"}
        connection.request("POST", "/v1/answers", json.dumps({"question": "a"}), headers)
        response = connection.getresponse()
        for text, gate in zip(("one", " tw", "ö"), gates):
            self.assertEqual(events(b"".join(response.readline() for _ in range(3))), [("delta", {"text": text})])
            gate.write_text("on\n")
        self.assertEqual(events(response.read()), [("done", {"answer": "one twö"})])

    def test_what_is_wrong_with_it_is_said(self):
        self.refuses("echo 'no credit left' >&2; echo more >&2; exit 3", "(exit status 3): no credit left\n")
        self.refuses("exit 0", "empty answer")
        self.refuses("echo please log in >&2", "please log in")
        self.refuses("kill -9 $$", "exit status 137")
        self.refuses("exec yes", "too long")
        self.script.unlink()
        answer = self.post("/v1/answers", {"question": "why?"})
        self.assertEqual((answer.status, b"is not there" in answer.body), (503, True))
        self.assertEqual(self.used(), {})

    def test_it_ends_with_all_that_it_started(self):
        started = self.folder() / "started"
        self.refuses(f"sleep 71 & echo $! $$ > '{started}'; wait", "within 2 seconds")
        for pid in started.read_text().split():
            until(f"{pid} has ended", lambda pid=pid: not Path(f"/proc/{pid}/cmdline").exists() or not Path(f"/proc/{pid}/cmdline").read_bytes(), 3)
        # What it leaves behind holds nobody up.
        self.becomes(f"sleep 71 & echo $! > '{started}'; echo fine")
        begun = time.monotonic()
        self.assertEqual(self.post("/v1/answers", {"question": "a"}).json, {"answer": "fine"})
        self.assertLess(time.monotonic() - begun, 2)
        until("it has ended", lambda: not Path(f"/proc/{started.read_text().strip()}").exists(), 3)

    def test_what_a_killed_service_left_is_removed_and_nothing_else(self):
        self.post("/v1/answers", {"question": "a"})
        (self.service.data / "ai" / "call-AbC123").mkdir()
        (self.service.data / "ai" / "call-AbC123" / "picture-1.png").write_bytes(PICTURE)
        (self.service.data / "ai" / "notes").mkdir()
        self.service.kill()
        self.service.start()
        self.assertEqual([path.name for path in (self.service.data / "ai").iterdir()], ["notes"])

    def test_its_complaints_without_end_hold_nobody_up(self):
        for text in ("exec yes 'no credit' >&2", "exec tr '\\0' x </dev/zero >&2"):
            self.refuses(text, "within 2 seconds")
        self.assertEqual(self.says("yes oops >&2 & echo fine; kill $!"), (200, '{"answer":"fine"}'))
        self.assertEqual(self.used(), {"answers": 1})

    def test_one_that_reads_nothing(self):
        self.refuses("exec sleep 9", "within 2 seconds", "x" * 20_000)
        self.assertEqual(self.says("sleep 0.2; echo deaf", "x" * 20_000), (200, '{"answer":"deaf"}'))

    def test_what_it_leaves_in_a_session_of_its_own_holds_nobody_up(self):
        mark = self.folder() / "mark"
        begun = time.monotonic()
        self.assertEqual(self.says(f"setsid sh -c 'echo $$ >{mark}; exec sleep 9' & sleep 0.2; echo fine"), (200, '{"answer":"fine"}'))
        self.assertLess(time.monotonic() - begun, 2)
        Path(f"/proc/{mark.read_text().strip()}").exists()
        # One that writes on into the pipe ends when nobody reads it.
        status, _ = self.says(f"setsid sh -c 'echo $$ >{mark}; exec yes' & sleep 0.2; exit 0")
        self.assertEqual(status, 502)
        until("it has ended", lambda: not Path(f"/proc/{mark.read_text().strip()}").exists(), 3)

    def test_it_gets_nothing_that_is_open_here(self):
        _, said = self.says("ls -l /proc/self/fd | sed 's/.* //'; env")
        self.assertNotRegex(json.loads(said)["answer"], "socket|service.db|anon_inode|lock|" + KEY)

    def test_it_may_put_things_in_order_before_it_ends(self):
        mark = self.folder() / "mark"
        status, _ = self.says(f"trap 'echo ordered >{mark}; exit' TERM; sleep 9 & wait")
        self.assertEqual((status, mark.read_text()), (502, "ordered\n"))

    def test_it_ends_when_nobody_waits_any_more(self):
        mark = self.folder() / "mark"
        self.becomes(f"echo $$ >{mark}; exec sleep 9")
        leave(self.service, lambda: until("it runs", lambda: mark.exists() and mark.read_text().strip(), 5))
        until("it has ended", lambda: not Path(f"/proc/{mark.read_text().strip()}").exists(), 1.9)


def leave(service, after, abruptly=False, more=b""):
    """Asks, and is gone `after` that."""
    body = json.dumps({"question": "a"})
    head = f"POST /v1/answers HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer {service.token}\r\n"
    with socket.create_connection(("127.0.0.1", service.port)) as client:
        client.sendall(f"{head}Content-Length: {len(body)}\r\n\r\n{body}".encode() + more)
        after()
        if abruptly:
            client.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))


class OneAtATime(AITest):
    """One question is answered at a time, three more of the same person wait, and one of somebody else."""

    def ai_arguments(self):
        return [*self.provider.arguments, "--ai-concurrency", "1", "--ai-time-limit", "5"]

    def hang(self, handler, _):
        handler.connection.settimeout(20)
        if handler.connection.recv(1) == b"":
            self.provider.cut += 1

    def test_whoever_goes_makes_room(self):
        self.provider.raw = self.hang
        for count, abruptly in enumerate((False, True), 1):
            leave(self.service, lambda count=count: until("it was asked", lambda: len(self.provider.requests) == count, 5), abruptly)
            until("the provider's connection is cut", lambda count=count: self.provider.cut == count, 4)
        self.provider.raw = None
        self.assertEqual(self.post("/v1/answers", {"question": "a"}).status, 200)
        self.assertEqual(self.used(), {"answers": 1})

    def test_nobody_waits_behind_those_who_have_gone(self):
        self.provider.raw = self.hang
        with ThreadPoolExecutor() as crowd:
            first = crowd.submit(self.post, "/v1/answers", {"question": "first"})
            until("the first is asked", lambda: self.provider.requests, 5)
            for _ in range(3):
                leave(self.service, lambda: time.sleep(0.1))
            until("their places are free", lambda: self.can_wait(), 3, 0.3)
            self.assertEqual(first.result().status, 502)
        self.assertEqual(self.used(), {})

    def can_wait(self):
        """Whether one more is not refused at once."""
        begun = time.monotonic()
        self.post("/v1/answers", {"question": "next"})
        return time.monotonic() - begun > 0.5

    def test_whoever_waits_in_vain_is_told_in_time(self):
        self.provider.raw = self.hang
        with ThreadPoolExecutor() as crowd:
            first = crowd.submit(self.post, "/v1/image-generate", [field("prompt", "a cat")])
            until("the first is asked", lambda: self.provider.requests, 5)
            time.sleep(1)
            begun = time.monotonic()
            second = self.post("/v1/answers", {"question": "b"})
            self.assertLess(time.monotonic() - begun, 4.5)
            self.assertEqual((second.status, second.headers["Retry-After"]), (503, "5"), second.body)
            self.assertEqual(first.result().status, 502)
        self.assertEqual((len(self.provider.requests), self.used()), (1, {}))


class Turns(AITest):
    """Of several people, each has a turn."""

    arguments = []

    def ai_arguments(self):
        return [*self.provider.arguments, "--ai-concurrency", "1"]

    def test_who_asks_much_keeps_nobody_from_his_turn(self):
        alice, bob = self.service.add_token("alice"), self.service.add_token("bob")
        go_on = threading.Event()
        self.provider.answer = lambda _: go_on.wait(10) and "late"
        with ThreadPoolExecutor() as crowd:
            ask = lambda token, text: crowd.submit(self.post, "/v1/answers", {"question": text}, token=token)
            asked = [ask(alice, "alice 0")]
            until("the first is asked", lambda: self.provider.requests, 5)
            asked += [ask(alice, f"alice {number}") for number in (1, 2, 3, 4)]
            until("one more is refused", lambda: sum(one.done() for one in asked) == 1, 5)
            # The second one of his is refused when the first one waits.
            asked += [ask(bob, "bob"), ask(bob, "bob")]
            until("one of his is refused, too", lambda: sum(one.done() for one in asked) == 2, 5)
            go_on.set()
            statuses = Counter(one.result().status for one in asked)
        self.assertEqual(statuses, {200: 5, 503: 2})
        questions = [request.texts[-1] for request in self.provider.requests]
        self.assertEqual((questions[0], questions[1]), ("alice 0", "bob"))


class Reloaded(AITest):
    """Another provider while it runs."""

    arguments = []

    def ai_arguments(self):
        self.folder = Path(self.enterContext(tempfile.TemporaryDirectory(prefix="vantle-ai-")))
        self.config = self.folder / "config"
        (self.folder / "key").write_text("first-key\n")
        self.says(self.provider)
        return ["--config", str(self.config), "--ai-key-file", str(self.folder / "key")]

    def says(self, provider):
        self.config.write_text(f"ai-provider = openai\nai-base-url = {provider.base_url}\nai-model = {MODEL}\n")

    def test_a_hangup_reads_it_anew_and_breaks_nothing_off(self):
        self.service.token = self.service.add_token("alice")
        ask = lambda: self.post("/v1/answers", {"question": "a"}).json["answer"]
        other = Provider("from the other one")
        self.addCleanup(other.close)
        self.provider.pause = 1
        with ThreadPoolExecutor() as crowd:
            under_way = crowd.submit(ask)
            until("it is asked", lambda: self.provider.requests, 5)
            (self.folder / "key").write_text("second-key\n")
            self.says(other)
            self.hang_up("The AI provider is read anew")
            self.assertEqual(ask(), "from the other one")
            self.assertEqual(under_way.result(), "the answer is 42")
        self.assertEqual(other.requests[0].headers["Authorization"], "Bearer second-key")
        # What cannot be used is no reason to be without one.
        for wrong in ("ai-provider = magic\n", "nonsense\n", "ai-provider = openai\nai-base-url = ftp://x\n"):
            self.config.write_text(wrong)
            self.hang_up("stays as it was")
            self.assertEqual(ask(), "from the other one")
        (self.folder / "key").unlink()
        self.hang_up("stays as it was")
        self.assertNotIn("-key\n", self.service.log())
        self.assertEqual(self.service.stop(), 0)

    def hang_up(self, words):
        before = len(self.service.log())
        self.service.process.send_signal(signal.SIGHUP)
        until(f"it says {words!r}", lambda: words in self.service.log()[before:], 5)


if __name__ == "__main__":
    [AITest.program] = take_options("service")
    unittest.main(verbosity=2)
