#include "service/sqlite_store.h"

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

#include <sqlite3.h>

#include "service/account.h"
#include "service/account_json.h"
#include "service/sqlite_file.h"
#include "service/sqlite_schema.h"

namespace glintara::service {
namespace {

using nlohmann::json;

struct StatementFinalize {
    void operator()(sqlite3_stmt *statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalize>;

struct DbClose {
    void operator()(sqlite3 *db) const { sqlite3_close_v2(db); }
};
using Db = std::unique_ptr<sqlite3, DbClose>;

// A statement ready for reuse: reset and its parameters cleared whenever it is taken.
class Prepared {
public:
    Prepared(sqlite3 *db, const char *sql) {
        sqlite3_stmt *raw = nullptr;
        sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        statement_.reset(raw);
    }
    bool ok() const { return statement_ != nullptr; }
    sqlite3_stmt *take() {
        sqlite3_reset(statement_.get());
        sqlite3_clear_bindings(statement_.get());
        return statement_.get();
    }

private:
    Statement statement_;
};

void bindText(sqlite3_stmt *statement, int at, std::string_view text) {
    sqlite3_bind_text(statement, at, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string columnText(sqlite3_stmt *statement, int at) {
    const unsigned char *text = sqlite3_column_text(statement, at);
    return text ? std::string(reinterpret_cast<const char *>(text), sqlite3_column_bytes(statement, at))
                : std::string();
}

constexpr std::size_t kMaxQueuedHellos = 10'000;

bool exec(sqlite3 *db, const char *sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

sqlite3_stmt *prepared(sqlite3 *db, const char *sql) {
    sqlite3_stmt *raw = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    return raw;
}

// One writer connection on its own thread. Syncs and hellos queue up; the writer takes all that
// are waiting, applies each inside its own savepoint (so one failing leaves the others), commits
// them together and only then answers each: one commit and one disk flush per batch instead of
// per request, which is what lets a single file take thousands of syncs a second.
class SqliteStore final : public Store {
public:
    SqliteStore(std::unique_ptr<SqliteFile> file, Db writer, Db reader)
        : file_(std::move(file)), writer_(std::move(writer)), reader_(std::move(reader)) {}

    bool prepare() {
        sqlite3 *db = writer_.get();
        loadAccount_ =
            std::make_unique<Prepared>(db, "SELECT gems, inv, seasons, daily FROM accounts WHERE key_hash = ?1");
        loadDevice_ =
            std::make_unique<Prepared>(db, "SELECT seq, delta FROM devices WHERE key_hash = ?1 AND device = ?2");
        saveAccount_ = std::make_unique<Prepared>(
            db, "INSERT INTO accounts (key_hash, gems, inv, seasons, daily) VALUES (?1, ?2, ?3, ?4, ?5) "
                "ON CONFLICT (key_hash) DO UPDATE SET gems = ?2, inv = ?3, seasons = ?4, daily = ?5");
        saveDevice_ =
            std::make_unique<Prepared>(db, "INSERT INTO devices (key_hash, device, seq, delta) VALUES (?1, ?2, ?3, ?4) "
                                           "ON CONFLICT (key_hash, device) DO UPDATE SET seq = ?3, delta = ?4");
        // A game the day has not seen is counted under its own id only while the day has room.
        countHello_ = std::make_unique<Prepared>(
            db, "INSERT INTO hellos (day, game, platform, first, count) VALUES (?1, "
                "CASE WHEN EXISTS (SELECT 1 FROM hellos WHERE day = ?1 AND game = ?2) "
                "OR (SELECT COUNT(DISTINCT game) FROM hellos WHERE day = ?1 AND game <> ?6) < ?5 THEN ?2 ELSE ?6 END, "
                "?3, ?4, 1) ON CONFLICT (day, game, platform, first) DO UPDATE SET count = count + 1");
        // Every ended day still in the detail is summed again, so a hello stamped just before
        // midnight and written after it is in its day's sum too.
        sumDays_ = std::make_unique<Prepared>(
            db, "INSERT INTO hello_totals (day, platform, first, count) "
                "SELECT day, platform, first, SUM(count) FROM hellos WHERE day < ?1 GROUP BY day, platform, first "
                "ON CONFLICT (day, platform, first) DO UPDATE SET count = excluded.count");
        pruneDays_ = std::make_unique<Prepared>(db, "DELETE FROM hellos WHERE day < date(?1, ?2)");
        // Prepared once: a batch opens and closes one savepoint per request.
        savepoint_ = std::make_unique<Prepared>(db, "SAVEPOINT one");
        rollbackTo_ = std::make_unique<Prepared>(db, "ROLLBACK TO one");
        release_ = std::make_unique<Prepared>(db, "RELEASE one");
        listHellos_ =
            std::make_unique<Prepared>(reader_.get(), "SELECT day, game, platform, first, count FROM hellos UNION ALL "
                                                      "SELECT day, ?1, platform, first, count FROM hello_totals "
                                                      "WHERE day NOT IN (SELECT day FROM hellos) ORDER BY 1, 2, 3, 4");
        for (auto *p : {&loadAccount_, &loadDevice_, &saveAccount_, &saveDevice_, &countHello_, &sumDays_, &pruneDays_,
                        &savepoint_, &rollbackTo_, &release_, &listHellos_}) {
            if (!(*p)->ok()) return false;
        }
        writerThread_ = std::thread([this] { writeLoop(); });
        return true;
    }

    ~SqliteStore() override {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        if (writerThread_.joinable()) writerThread_.join();
    }

    SyncAnswer sync(const SyncCall &call) override {
        SyncAnswer answer;
        bool done = write([&] { return syncOnce(call, answer); });
        if (!done && answer.status == SyncStatus::Ok) answer = SyncAnswer{};
        if (!done && gone_) answer.status = SyncStatus::Unavailable;
        return answer;
    }

    // A hello is queued and answered at once: it is a usage count, so the few milliseconds until
    // its batch commits are not worth a wait (and a wake) per request. SIGTERM still writes it; a
    // kill may lose the last batch. A long queue makes callers wait again, so a flood of hellos
    // cannot grow it without end.
    bool hello(std::string_view utcDay, std::string_view game, std::string_view platform, bool first) override {
        if (std::optional<bool> queued = helloAtOnce(utcDay, game, platform, first)) return *queued;
        return write(helloJob(utcDay, game, platform, first));
    }

    std::optional<bool> helloAtOnce(std::string_view utcDay, std::string_view game, std::string_view platform,
                                    bool first) override {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return false;
            if (queue_.size() >= kMaxQueuedHellos) return std::nullopt;
            queue_.push_back({helloJob(utcDay, game, platform, first), {}});
        }
        wake_.notify_one();
        return true;
    }

    std::optional<json> stats() override {
        write([] { return true; }); // the hellos queued before this call are counted
        std::lock_guard lock(readerMutex_);
        sqlite3_stmt *s = listHellos_->take();
        bindText(s, 1, kOtherGames);
        json rows = json::array();
        int step;
        while ((step = sqlite3_step(s)) == SQLITE_ROW) {
            rows.push_back({{"day", columnText(s, 0)},
                            {"game", columnText(s, 1)},
                            {"platform", columnText(s, 2)},
                            {"first", sqlite3_column_int(s, 3) != 0},
                            {"count", sqlite3_column_int64(s, 4)}});
        }
        sqlite3_reset(s);
        if (step != SQLITE_DONE) return std::nullopt;
        return rows;
    }

    std::optional<SecretBinding> bindSecret(const SecretOffer &offer) override {
        std::optional<SecretBinding> binding;
        bool done = write([&] { return bindSecretOnce(offer, binding); });
        return done ? binding : std::nullopt;
    }

    // The reader, not the writer's queue: a long batch must not make the service look down.
    bool answers() override {
        if (gone_ || !file_->inPlace()) return false;
        std::lock_guard lock(readerMutex_);
        return exec(reader_.get(), "SELECT count(*) FROM sqlite_master");
    }

    std::size_t queued() override {
        std::lock_guard lock(mutex_);
        return queue_.size();
    }

private:
    struct Job {
        std::function<bool()> work; // runs on the writer thread inside its savepoint
        std::promise<bool> done;    // true once the work is committed
    };

    // Nothing when the store is closing.
    std::optional<std::future<bool>> enqueue(std::function<bool()> work) {
        Job job{std::move(work), {}};
        std::future<bool> done = job.done.get_future();
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return std::nullopt;
            queue_.push_back(std::move(job));
        }
        wake_.notify_one();
        return done;
    }

    // True once the work is committed.
    bool write(std::function<bool()> work) {
        std::optional<std::future<bool>> done = enqueue(std::move(work));
        return done && done->get();
    }

    std::function<bool()> helloJob(std::string_view utcDay, std::string_view game, std::string_view platform,
                                   bool first) {
        return [this, day = std::string(utcDay), game = std::string(game), platform = std::string(platform), first] {
            return countHello(day, game, platform, first);
        };
    }

    bool countHello(const std::string &day, const std::string &game, const std::string &platform, bool first) {
        sqlite3_stmt *s = countHello_->take();
        bindText(s, 1, day);
        bindText(s, 2, game);
        bindText(s, 3, platform);
        sqlite3_bind_int(s, 4, first ? 1 : 0);
        sqlite3_bind_int(s, 5, kHelloGamesPerDay);
        bindText(s, 6, kOtherGames);
        if (sqlite3_step(s) != SQLITE_DONE) return false;
        if (day == summedBefore_) return true;
        if (!endDays(day)) return false;
        summedBefore_ = day;
        return true;
    }

    // The days before `today` summed, and the detail older than kHelloDays dropped.
    bool endDays(const std::string &today) {
        sqlite3_stmt *s = sumDays_->take();
        bindText(s, 1, today);
        if (sqlite3_step(s) != SQLITE_DONE) return false;
        s = pruneDays_->take();
        bindText(s, 1, today);
        bindText(s, 2, "-" + std::to_string(kHelloDays - 1) + " days");
        return sqlite3_step(s) == SQLITE_DONE;
    }

    bool syncOnce(const SyncCall &call, SyncAnswer &answer) {
        sqlite3_stmt *s = loadAccount_->take();
        bindText(s, 1, call.keyHash);
        int step = sqlite3_step(s);
        if (step != SQLITE_ROW && step != SQLITE_DONE) return false;
        std::optional<Account> stored;
        if (step == SQLITE_ROW) {
            stored = accountFromRow({columnText(s, 0), columnText(s, 1), columnText(s, 2), columnText(s, 3)});
            if (!stored) return false;
        }
        sqlite3_reset(s);
        if (!stored && (call.join || !call.mayCreate)) {
            answer.status = call.join ? SyncStatus::UnknownKey : SyncStatus::MayNotCreate;
            return true;
        }
        Account account = stored ? std::move(*stored) : Account{};

        s = loadDevice_->take();
        bindText(s, 1, call.keyHash);
        bindText(s, 2, call.device);
        step = sqlite3_step(s);
        if (step != SQLITE_ROW && step != SQLITE_DONE) return false;
        std::optional<Applied> last;
        if (step == SQLITE_ROW) last = Applied{sqlite3_column_int64(s, 0), sqlite3_column_int64(s, 1)};
        sqlite3_reset(s);

        std::optional<Applied> kept = applySync(account, last, call);
        if (!kept) {
            answer = {SyncStatus::Stale, {}, last->seq};
            return true;
        }

        AccountRow row = accountRow(account);
        s = saveAccount_->take();
        bindText(s, 1, call.keyHash);
        sqlite3_bind_int64(s, 2, account.gems);
        bindText(s, 3, row.inv);
        bindText(s, 4, row.seasons);
        bindText(s, 5, row.daily);
        if (sqlite3_step(s) != SQLITE_DONE) return false;
        s = saveDevice_->take();
        bindText(s, 1, call.keyHash);
        bindText(s, 2, call.device);
        sqlite3_bind_int64(s, 3, kept->seq);
        sqlite3_bind_int64(s, 4, kept->delta);
        if (sqlite3_step(s) != SQLITE_DONE) return false;
        answer.status = SyncStatus::Ok;
        answer.account = std::move(account);
        answer.created = !stored;
        answer.retried = last && last->seq == call.seq;
        return true;
    }

    bool bindSecretOnce(const SecretOffer &offer, std::optional<SecretBinding> &binding) {
        sqlite3 *db = writer_.get();
        Statement held(prepared(db, "SELECT bytes, digest FROM secret_print"));
        Statement accounts(prepared(db, "SELECT EXISTS (SELECT 1 FROM accounts)"));
        Statement keep(prepared(db, "INSERT INTO secret_print (one, bytes, digest) VALUES (1, ?1, ?2) "
                                    "ON CONFLICT (one) DO UPDATE SET bytes = ?1, digest = ?2"));
        if (!held || !accounts || !keep) return false;
        int step = sqlite3_step(held.get());
        if (step != SQLITE_ROW && step != SQLITE_DONE) return false;
        SecretBinding found;
        if (step == SQLITE_ROW)
            found.held = SecretPrint{sqlite3_column_int64(held.get(), 0), columnText(held.get(), 1)};
        if (sqlite3_step(accounts.get()) != SQLITE_ROW) return false;
        found.accepted = takesSecret(sqlite3_column_int(accounts.get(), 0) != 0, found.held, offer);
        if (found.accepted && found.held != offer.print) {
            sqlite3_bind_int64(keep.get(), 1, offer.print.bytes);
            bindText(keep.get(), 2, offer.print.digest);
            if (sqlite3_step(keep.get()) != SQLITE_DONE) return false;
        }
        binding = std::move(found);
        return true;
    }

    void writeLoop() {
        for (;;) {
            std::deque<Job> batch;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
                if (queue_.empty()) return;
                batch.swap(queue_);
            }
            commitBatch(batch);
        }
    }

    void commitBatch(std::deque<Job> &batch) {
        sqlite3 *db = writer_.get();
        std::vector<bool> applied(batch.size(), false);
        bool open = !gone_ && exec(db, "BEGIN IMMEDIATE");
        for (std::size_t i = 0; open && i < batch.size(); ++i) {
            sqlite3_step(savepoint_->take());
            applied[i] = runJob(batch[i]);
            resetStatements();
            if (!applied[i]) sqlite3_step(rollbackTo_->take());
            sqlite3_step(release_->take());
        }
        bool committed = open && exec(db, "COMMIT");
        if (open && !committed) exec(db, "ROLLBACK");
        if (committed && !file_->inPlace()) {
            gone_ = true;
            committed = false;
            std::fprintf(stderr,
                         "glintara-service: %s was deleted or replaced while the service ran; syncs are refused "
                         "until a restart\n",
                         file_->path().c_str());
        }
        for (std::size_t i = 0; i < batch.size(); ++i) batch[i].done.set_value(committed && applied[i]);
    }

    // A statement left mid-step keeps its read open; none may outlive its job.
    void resetStatements() {
        for (auto *p : {&loadAccount_, &loadDevice_, &saveAccount_, &saveDevice_, &countHello_, &sumDays_, &pruneDays_})
            (*p)->take();
    }

    static bool runJob(Job &job) {
        try {
            return job.work();
        } catch (...) { // a failed allocation or JSON dump fails this sync, not the writer
            return false;
        }
    }

    std::unique_ptr<SqliteFile> file_;
    std::atomic<bool> gone_ = false; // the file or its log left its path: no commit is answered as kept
    Db writer_, reader_;
    std::unique_ptr<Prepared> loadAccount_, loadDevice_, saveAccount_, saveDevice_, countHello_, sumDays_, pruneDays_,
        listHellos_;
    std::string summedBefore_; // the writer's: the day whose first hello ended the days before it
    std::unique_ptr<Prepared> savepoint_, rollbackTo_, release_;
    std::mutex readerMutex_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    bool stopping_ = false;
    std::thread writerThread_;
};

Db openConnection(const std::string &path, std::string &error) {
    sqlite3 *raw = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK) {
        error = "cannot open " + path + ": " + (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
        return nullptr;
    }
    if (sqlite3_db_readonly(raw, "main") != 0) {
        error = "cannot write to " + path + ": SQLite opened it read-only";
        return nullptr;
    }
    sqlite3_busy_timeout(raw, 5000);
    // WAL: readers never wait for the writer. synchronous=FULL flushes the log at every commit, so
    // an answered sync survives a power cut as well as a killed process; group commit shares the
    // one flush among every sync of a batch, so the cost is per batch, not per sync.
    // The writer's own automatic checkpoints run between batches, when no write is open, so each one
    // completes and the log restarts small (a checkpointer beside a busy writer never catches up).
    if (!exec(raw, "PRAGMA journal_mode=WAL") || !exec(raw, "PRAGMA synchronous=FULL") ||
        !exec(raw, "PRAGMA journal_size_limit=67108864")) {
        error = "cannot use " + path + ": " + sqlite3_errmsg(raw);
        return nullptr;
    }
    return db;
}

} // namespace

std::unique_ptr<Store> openSqliteStore(const std::string &path, std::string &error) {
    std::unique_ptr<SqliteFile> file = SqliteFile::hold(path, error);
    if (!file) return nullptr;
    Db writer = openConnection(path, error);
    if (!writer) return nullptr;
    if (!migrateSqlite(writer.get(), error)) return nullptr;
    if (!file->watchLog()) {
        error = "cannot find the log SQLite keeps beside " + path;
        return nullptr;
    }
    Db reader = openConnection(path, error);
    if (!reader) return nullptr;
    auto store = std::make_unique<SqliteStore>(std::move(file), std::move(writer), std::move(reader));
    if (!store->prepare()) {
        error = "cannot prepare the statements for " + path;
        return nullptr;
    }
    return store;
}

} // namespace glintara::service
