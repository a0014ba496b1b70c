#!/usr/bin/python3
"""Soak run of stylist-server: a mixed load of every game command from many
accounts for a bounded time and request count, with SIGKILL and a restart of
the server every few seconds. At the end, with the server stopped, it checks
the SQLite file against what the server acknowledged:

- every acknowledged change is present (saved and deleted costumes, bought
  items, collected mails, nicknames), allowing only for requests whose answer
  was lost to a kill (those may or may not have happened, never half);
- PRAGMA integrity_check is "ok";
- every account's jewels balance: start + rewards = balance + spent, with the
  rewards and spendings the answers reported, and the stored balance equal to
  the last one an answer showed.

Usage:
    bench/server/soak.py [--build DIR] [--minutes N] [--kill-every M] [--accounts A]
                         [--workers W] [--max-requests R] [--keep]

Needs bin/stylist-server in the build folder (default build/release) and
Debian's python3-cryptography for the cipher. Exit status 1 when a check fails.
"""

import argparse
import base64
import http.client
import json
import os
import random
import secrets
import signal
import socket
import sqlite3
import string
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

from cryptography.hazmat.primitives import padding
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
START_JEWELS = 500
VIDEO_JEWELS = 30


def read_table(name):
    """Rows of a shipped table as dicts by header name."""
    with open(os.path.join(ROOT, "client", "GameTable", name), encoding="utf-8", newline="") as f:
        rows = [r for r in f.read().replace("\r\n", ";").split(";") if r]
    header = rows[0].split("|")
    return [dict(zip(header, r.split("|"))) for r in rows[1:]]


class Link:
    """The client's envelope: AES-CBC, zero IV, PKCS7, Base64, a form field."""

    def __init__(self, key, port):
        self.key = key.encode()
        self.port = port

    def _cipher(self):
        return Cipher(algorithms.AES(self.key), modes.CBC(bytes(16)))

    def encode(self, record):
        padder = padding.PKCS7(128).padder()
        plain = padder.update(json.dumps(record).encode()) + padder.finalize()
        enc = self._cipher().encryptor()
        text = base64.b64encode(enc.update(plain) + enc.finalize()).decode()
        return "data=" + urllib.parse.quote(text, safe="")

    def decode(self, body):
        dec = self._cipher().decryptor()
        plain = dec.update(base64.b64decode(body.strip())) + dec.finalize()
        unpadder = padding.PKCS7(128).unpadder()
        return (unpadder.update(plain) + unpadder.finalize()).decode()

    def send(self, source, record):
        """The answer as (command, result, records of fields), or None when no answer came."""
        try:
            conn = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10, source_address=(source, 0))
            conn.request("POST", "/api", self.encode(record), {"Content-Type": "application/x-www-form-urlencoded"})
            reply = conn.getresponse()
            body = reply.read().decode()
            conn.close()
            if reply.status != 200:
                return None
            line = self.decode(body)
        except (OSError, http.client.HTTPException, ValueError):
            return None
        head, _, payload = line.partition("&")
        command, _, result = head.partition("?")
        records = [r.split("`") for r in payload.split("&")[:-1] if r]
        return command, result, records


class Account:
    def __init__(self, number):
        self.google = "soak-%d-%s" % (number, secrets.token_hex(4))
        self.source = "127.0.%d.%d" % (1 + number // 250, 2 + number % 250)
        self.id = None
        self.key = None
        self.friend_code = None
        self.balance = None
        self.rewards = 0
        self.spent = 0
        self.pending = None  # the jewel change of a request whose answer was lost
        self.costumes = set()  # acknowledged and not deleted since
        self.deleted = set()  # acknowledged deletes
        self.maybe = set()  # ids a lost request may have deleted
        self.owned = set()
        self.collected = set()
        self.mails = {}  # id -> value, from the last mail list
        self.nick = None
        self.nick_maybe = set()
        self.job_end = None
        self.contest = []  # (entry id, owner id) of the last dealt round
        self.unexplained = []


class Soak:
    def __init__(self, args):
        self.args = args
        self.items = {int(r["index"]): int(r["m_isPrice"]) for r in read_table("ITM6")
                      if r.get("m_BuyType") == "1" and int(r["m_isPrice"] or 0) > 0}
        self.job = next(r for r in read_table("ALB3") if float(r["m_NeedMin"]) <= 1)
        self.lock = threading.Lock()
        self.stats = {"sent": 0, "answered": 0, "lost": 0, "kills": 0, "restarts": 0}
        self.by_command = {}
        self.server = None

    # --- the server -----------------------------------------------------------------------
    def setup(self):
        self.work = tempfile.mkdtemp(prefix="stylist-soak-")
        with socket.socket() as s:
            s.bind(("127.0.0.1", 0))
            self.port = s.getsockname()[1]
        key = "".join(random.choice(string.ascii_letters) for _ in range(32))
        self.database = os.path.join(self.work, "soak.sqlite")
        settings = {
            "listen": "127.0.0.1:%d" % self.port,
            "cipher_key": key,
            "database": "sqlite:" + self.database,
            "game_tables": os.path.join(ROOT, "client", "GameTable"),
            "io_threads": 4,
            "new_accounts_per_address_per_hour": 1000000,
            "friend_code_rewards_per_day": 1000000,
            "economy": {"starting_jewels": START_JEWELS, "video_reward_jewels": VIDEO_JEWELS,
                        "video_rewards_per_day": 10000, "video_reward_interval_seconds": 0,
                        "vote_lock_seconds": 0, "contest_entry_lock_seconds": 0},
        }
        self.settings = os.path.join(self.work, "server.json")
        with open(os.open(self.settings, os.O_WRONLY | os.O_CREAT, 0o600), "w") as f:
            json.dump(settings, f)
        self.link = Link(key, self.port)

    def start_server(self):
        program = os.path.join(self.args.build, "bin", "stylist-server")
        log = open(os.path.join(self.work, "server.log"), "ab")
        self.server = subprocess.Popen([program, "--settings", self.settings], stdout=log, stderr=log)
        for _ in range(200):
            try:
                with socket.create_connection(("127.0.0.1", self.port), timeout=0.2):
                    return
            except OSError:
                if self.server.poll() is not None:
                    sys.exit("soak: the server exited at start; see " + os.path.join(self.work, "server.log"))
                time.sleep(0.05)
        sys.exit("soak: the server does not listen")

    def killer(self, deadline):
        while time.time() + self.args.kill_every < deadline and not self.done.is_set():
            if self.done.wait(self.args.kill_every):
                return
            self.server.send_signal(signal.SIGKILL)
            self.server.wait()
            self.stats["kills"] += 1
            self.start_server()
            self.stats["restarts"] += 1

    # --- the load -------------------------------------------------------------------------
    def call(self, account, select, fields=None):
        record = {"select": select}
        record.update(fields or {})
        record["UserIDLoginKey"] = account.id or ""
        record["LoginKey"] = account.key or "-1"
        with self.lock:
            if self.stats["sent"] >= self.args.max_requests:
                self.done.set()
                return None
            self.stats["sent"] += 1
            self.by_command[select] = self.by_command.get(select, 0) + 1
        answer = self.link.send(account.source, record)
        with self.lock:
            self.stats["answered" if answer else "lost"] += 1
        return answer

    def login(self, account):
        """Signs in until an answer comes; settles a lost jewel change by the balance it shows."""
        while not self.done.is_set():
            answer = self.call(account, "login", {"GoogleID": account.google, "GoogleUserNickName": "Soak",
                                                  "UserNickName": "Soak"})
            if answer is None:
                time.sleep(0.1)
                continue
            command, result, records = answer
            if command != "login" or result != "1" or not records:
                account.unexplained.append("login answered %s?%s" % (command, result))
                return False
            fields = records[0]
            account.id, account.key, account.friend_code = fields[1], fields[4], fields[2]
            self.settle(account, int(fields[5]))
            return True
        return False

    def settle(self, account, shown):
        if account.balance is None:
            account.balance = shown
        elif account.pending is not None and shown == account.balance + account.pending:
            self.book(account, account.pending)
        elif shown != account.balance:
            account.unexplained.append("balance %d, expected %d (pending %s)" % (shown, account.balance,
                                                                               account.pending))
            account.balance = shown
        account.pending = None

    def book(self, account, change):
        account.balance += change
        if change > 0:
            account.rewards += change
        else:
            account.spent -= change

    def lost(self, account, change=0):
        account.pending = change
        account.key = None  # sign in again: settles the change and waits for the restart
        return self.login(account)

    def step(self, account, others):
        kind = random.choice(["buy", "video", "save", "delete", "contest", "vote", "ranking", "job", "pos",
                              "mails", "claim", "nick", "friend", "birth", "info"])
        uid = account.id
        if kind == "buy":
            item = random.choice(list(self.items))
            price = 0 if item in account.owned else self.items[item]
            answer = self.call(account, "buyitem", {"UserID": uid, "BuyItemIndex": str(item)})
            if answer is None:
                return self.lost(account, -price)
            if answer[1] == "1":
                account.owned.add(item)
                self.book(account, -price)
                if int(answer[2][0][1]) != account.balance:
                    account.unexplained.append("buyitem balance %s, expected %d" % (answer[2][0][1],
                                                                                     account.balance))
            elif answer[1] == "2":
                account.owned.add(item)
        elif kind == "video":
            answer = self.call(account, "adsreward", {"UserID": uid})
            if answer is None:
                return self.lost(account, VIDEO_JEWELS)
            if answer[1] == "1":
                self.book(account, int(answer[2][0][0]))
                self.settle(account, int(answer[2][0][1]))
        elif kind == "save":
            costume = ",".join(["0"] + ["-1"] * random.randint(1, 5))
            answer = self.call(account, "savecostume", {"UserID": uid, "CostumeIndex": costume})
            if answer is None:
                return self.lost(account)
            if answer[1] == "1":
                account.costumes.add(int(answer[2][0][1]))
        elif kind == "delete" and account.costumes:
            cid = random.choice(sorted(account.costumes))
            answer = self.call(account, "deletecostume", {"UserID": uid, "DeleteCostumeIndex": str(cid)})
            if answer is None:
                account.maybe.add(cid)
                return self.lost(account)
            if answer[1] == "1":
                account.costumes.discard(cid)
                account.deleted.add(cid)
        elif kind == "contest":
            answer = self.call(account, "uploadcontest", {"UserID": uid, "UserNickName": "Soak",
                                                          "CostumeIndex": "0,-1"})
            if answer is None:
                return self.lost(account)
        elif kind == "vote":
            answer = self.call(account, "getcontestcostume", {"UserID": uid, "VoteAds": "1"})
            if answer is None:
                return self.lost(account)
            if answer[1] == "1" and answer[2]:
                entry = random.choice(answer[2])
                vote = self.call(account, "contestvote", {"UserID": uid, "voteid": entry[0],
                                                          "voteUserID": entry[1], "voterank": "1"})
                if vote is None:
                    return self.lost(account)
        elif kind == "ranking":
            if self.call(account, "contestranking", {"UserID": uid}) is None:
                return self.lost(account)
        elif kind == "job":
            now = time.time()
            if account.job_end is None:
                answer = self.call(account, "startalba", {"UserID": uid, "AlbaIndex": self.job["m_Index"]})
                if answer is None:
                    return self.lost(account)
                if answer[1] == "1":
                    account.job_end = int(answer[2][0][2])
            elif now > account.job_end + 1:
                pay = int(self.job["m_RewardRubyCnt"])
                answer = self.call(account, "endalba", {"UserID": uid, "AlbaIndex": self.job["m_Index"], "x2": "0"})
                if answer is None:
                    account.job_end = None
                    return self.lost(account, pay)
                account.job_end = None
                if answer[1] == "1":
                    self.book(account, int(answer[2][0][4]))
                    self.settle(account, int(answer[2][0][3]))
        elif kind == "pos":
            fields = {"UserID": uid, "id": uid, "LastChatMessage": "hi", "PosX": "%.2f" % random.uniform(-5, 5),
                      "PosY": "%.2f" % random.uniform(-3, 3), "CostumeIndex": "0,-1", "StageType": "1"}
            if self.call(account, "reportmypos", fields) is None:
                return self.lost(account)
        elif kind == "mails":
            answer = self.call(account, "getmaillist", {"UserID": uid})
            if answer is None:
                return self.lost(account)
            if answer[1] == "1":
                account.mails = {int(r[6]): (max(0, int(r[5])) if r[3] != "Mail" else None) for r in answer[2]}
        elif kind == "claim" and account.mails:
            ids = [m for m, v in account.mails.items() if v is not None][:3]
            if not ids:
                return True
            values = {m: account.mails[m] for m in ids}
            expected = sum(values.values())
            answer = self.call(account, "getmailboxreward", {"UserID": uid,
                                                             "MailUniqueIndexArray": ",".join(map(str, ids))})
            for m in ids:
                account.mails.pop(m, None)
            if answer is None:
                return self.lost(account, expected)
            if answer[1] == "1":
                got = [int(x) for x in answer[2][0][2].split(",") if x]
                if sorted(got) != sorted(ids):
                    account.unexplained.append("claimed %s of %s" % (got, ids))
                account.collected.update(got)
                self.book(account, sum(values.get(m, 0) for m in got))
                self.settle(account, int(answer[2][0][1]))
        elif kind == "nick":
            nick = "Soak%d" % random.randint(0, 99999)
            answer = self.call(account, "changenickname", {"UserID": uid, "NickName": nick})
            if answer is None:
                account.nick_maybe.add(nick)
                return self.lost(account)
            if answer[1] == "1":
                account.nick = nick
                account.nick_maybe = set()
        elif kind == "friend" and others:
            code = random.choice(others).friend_code or "0"
            if self.call(account, "recomfriend", {"UserID": uid, "RecomCode": code}) is None:
                return self.lost(account)
        elif kind == "birth":
            fields = {"UserID": uid, "BirthYear": str(random.randint(1950, 2020)),
                      "BirthMonth": str(random.randint(1, 12))}
            if self.call(account, "inputbirth", fields) is None:
                return self.lost(account)
        elif kind == "info":
            if self.call(account, "getcharinfo", {"UserID": uid}) is None:
                return self.lost(account)
        return True

    def worker(self, accounts, everybody, deadline):
        for account in accounts:
            if not self.login(account):
                return
        while time.time() < deadline and not self.done.is_set():
            account = random.choice(accounts)
            if account.key is None and not self.login(account):
                return
            self.step(account, everybody)

    # --- the checks -----------------------------------------------------------------------
    def check(self, accounts):
        db = sqlite3.connect(self.database)
        failures = []
        integrity = db.execute("PRAGMA integrity_check").fetchone()[0]
        if integrity != "ok":
            failures.append("integrity_check: " + integrity)
        for a in accounts:
            if a.id is None:
                continue
            uid = int(a.id)
            row = db.execute("SELECT jewels, nick_name, typeof(jewels) FROM accounts WHERE id = ?", (uid,)).fetchone()
            if row is None:
                failures.append("account %s is missing" % a.id)
                continue
            jewels, nick, kind = row
            if kind != "integer":
                failures.append("account %s: jewels stored as %s" % (a.id, kind))
            if a.pending is not None:
                # The last request's answer was lost and nobody signed in after: either outcome.
                if jewels == a.balance + a.pending:
                    self.book(a, a.pending)
            if jewels != a.balance:
                failures.append("account %s: balance %d, acknowledged %d" % (a.id, jewels, a.balance))
            if START_JEWELS + a.rewards != a.balance + a.spent:
                failures.append("account %s: %d + %d != %d + %d" % (a.id, START_JEWELS, a.rewards, a.balance,
                                                                    a.spent))
            stored = {r[0] for r in db.execute("SELECT id FROM costumes WHERE user_id = ?", (uid,))}
            missing = a.costumes - stored - a.maybe
            if missing:
                failures.append("account %s: acknowledged costumes %s are missing" % (a.id, sorted(missing)))
            back = a.deleted & stored
            if back:
                failures.append("account %s: deleted costumes %s are back" % (a.id, sorted(back)))
            owned = {r[0] for r in db.execute("SELECT item_index FROM owned_items WHERE user_id = ?", (uid,))}
            if a.owned - owned:
                failures.append("account %s: bought items %s are missing" % (a.id, sorted(a.owned - owned)))
            open_mails = {r[0] for r in db.execute("SELECT id FROM mails WHERE user_id = ? AND collected = 0",
                                                   (uid,))}
            if a.collected & open_mails:
                failures.append("account %s: collected mails %s are open again" % (a.id, sorted(a.collected &
                                                                                                 open_mails)))
            if a.nick is not None and nick != a.nick and nick not in a.nick_maybe:
                failures.append("account %s: nickname %r, acknowledged %r" % (a.id, nick, a.nick))
            failures.extend("account %s: %s" % (a.id, u) for u in a.unexplained)
        db.close()
        return integrity, failures

    def run(self):
        self.setup()
        self.start_server()
        self.done = threading.Event()
        started = time.time()
        deadline = started + self.args.minutes * 60
        accounts = [Account(n) for n in range(self.args.accounts)]
        threads = []
        for w in range(self.args.workers):
            mine = accounts[w::self.args.workers]
            threads.append(threading.Thread(target=self.worker, args=(mine, accounts, deadline), daemon=True))
        killer = threading.Thread(target=self.killer, args=(deadline,), daemon=True)
        for t in threads + [killer]:
            t.start()
        for t in threads:
            t.join()
        self.done.set()
        killer.join()
        self.server.send_signal(signal.SIGTERM)
        try:
            self.server.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.server.kill()
            self.server.wait()
        elapsed = time.time() - started
        integrity, failures = self.check(accounts)
        rewards = sum(a.rewards for a in accounts)
        spent = sum(a.spent for a in accounts)
        balance = sum(a.balance or 0 for a in accounts)
        signed = sum(1 for a in accounts if a.id)
        print("soak: %.0f s, %d accounts (%d signed in), %d workers" % (elapsed, len(accounts), signed,
                                                                       self.args.workers))
        print("  requests: %(sent)d sent, %(answered)d answered, %(lost)d lost to kills" % self.stats)
        print("  server: %(kills)d SIGKILLs, %(restarts)d restarts" % self.stats)
        print("  by command: " + ", ".join("%s %d" % kv for kv in sorted(self.by_command.items())))
        print("  jewels: start %d + rewards %d = %d; balance %d + spent %d = %d" % (
            START_JEWELS * signed, rewards, START_JEWELS * signed + rewards, balance, spent, balance + spent))
        print("  integrity_check: " + integrity)
        print("  checks: %d failed" % len(failures))
        for f in failures[:30]:
            print("    " + f)
        if self.args.keep:
            print("  files kept in " + self.work)
        else:
            subprocess.run(["rm", "-rf", self.work])
        return 1 if failures else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "release"))
    parser.add_argument("--minutes", type=float, default=3)
    parser.add_argument("--kill-every", type=float, default=10, help="seconds between SIGKILLs")
    parser.add_argument("--accounts", type=int, default=200)
    parser.add_argument("--workers", type=int, default=16)
    parser.add_argument("--max-requests", type=int, default=1000000)
    parser.add_argument("--keep", action="store_true", help="keep the database and the server log")
    args = parser.parse_args()
    if args.minutes <= 0 or args.minutes > 24 * 60 or args.accounts < 1 or args.workers < 1:
        parser.error("minutes in (0, 1440], at least one account and one worker")
    args.workers = min(args.workers, args.accounts)
    sys.exit(Soak(args).run())


if __name__ == "__main__":
    main()
