-- The schema an SQLite file of schema version 4 holds, as the server of that version made it.
CREATE TABLE schema_version (version INTEGER NOT NULL);
CREATE TABLE accounts (
    id INTEGER PRIMARY KEY,
    google_id TEXT NOT NULL UNIQUE,
    nick_name TEXT NOT NULL,
    friend_code INTEGER NOT NULL UNIQUE,
    security_code TEXT NOT NULL,
    login_key INTEGER NOT NULL,
    jewels INTEGER NOT NULL CHECK (jewels >= 0),
    alba_index INTEGER NOT NULL DEFAULT -1,
    alba_end_time INTEGER NOT NULL DEFAULT 0,
    today_alba_cnt INTEGER NOT NULL DEFAULT 0,
    upload_lock_end INTEGER NOT NULL DEFAULT 0,
    vote_lock_end INTEGER NOT NULL DEFAULT 0,
    birth_year INTEGER NOT NULL DEFAULT 0,
    birth_month INTEGER NOT NULL DEFAULT 0,
    recommended_by INTEGER,
    banned INTEGER NOT NULL DEFAULT 0,
    ban_reason TEXT NOT NULL DEFAULT '',
    hack_ban_until INTEGER NOT NULL DEFAULT 0,
    video_day INTEGER NOT NULL DEFAULT 0,
    video_count INTEGER NOT NULL DEFAULT 0,
    video_last INTEGER NOT NULL DEFAULT 0,
    created_at INTEGER NOT NULL
, alba_day INTEGER NOT NULL DEFAULT 0);
CREATE TABLE owned_items (
    user_id INTEGER NOT NULL REFERENCES accounts(id),
    item_index INTEGER NOT NULL,
    acquired_at INTEGER NOT NULL,
    PRIMARY KEY (user_id, item_index)
) WITHOUT ROWID;
CREATE TABLE job_counts (
    user_id INTEGER NOT NULL REFERENCES accounts(id),
    alba_index INTEGER NOT NULL,
    count INTEGER NOT NULL,
    PRIMARY KEY (user_id, alba_index)
) WITHOUT ROWID;
CREATE TABLE contest_entries (
    id INTEGER PRIMARY KEY,
    user_id INTEGER NOT NULL REFERENCES accounts(id),
    costume TEXT NOT NULL,
    like_count INTEGER NOT NULL DEFAULT 0,
    created_at INTEGER NOT NULL
);
CREATE INDEX contest_entries_by_user ON contest_entries (user_id);
CREATE TABLE mails (
    id INTEGER PRIMARY KEY,
    user_id INTEGER NOT NULL REFERENCES accounts(id),
    from_text TEXT NOT NULL,
    to_text TEXT NOT NULL,
    kind TEXT NOT NULL,
    message TEXT NOT NULL,
    temp_value INTEGER NOT NULL,
    value INTEGER NOT NULL,
    send_time INTEGER NOT NULL,
    collected INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX mails_by_user ON mails (user_id, collected, id);
CREATE TABLE hack_reports (
    id INTEGER PRIMARY KEY,
    user_id INTEGER NOT NULL REFERENCES accounts(id),
    detail TEXT NOT NULL,
    reported_at INTEGER NOT NULL
);
CREATE INDEX hack_reports_by_user ON hack_reports (user_id);
CREATE TABLE contest_rounds (
    user_id INTEGER PRIMARY KEY REFERENCES accounts(id),
    video INTEGER NOT NULL,
    voted INTEGER NOT NULL DEFAULT 0,
    dealt_at INTEGER NOT NULL
);
CREATE TABLE contest_round_entries (
    user_id INTEGER NOT NULL REFERENCES accounts(id),
    position INTEGER NOT NULL,
    entry_id INTEGER NOT NULL REFERENCES contest_entries(id),
    likes_at_deal INTEGER NOT NULL,
    PRIMARY KEY (user_id, position)
) WITHOUT ROWID;
CREATE INDEX contest_entries_by_likes ON contest_entries (like_count DESC, id);
CREATE TABLE IF NOT EXISTS "costumes" (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    user_id INTEGER NOT NULL REFERENCES accounts(id),
    costume TEXT NOT NULL,
    created_at INTEGER NOT NULL
);
CREATE INDEX costumes_by_user ON costumes (user_id, id);
INSERT INTO schema_version (version) VALUES (4);
