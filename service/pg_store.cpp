#include "service/pg_store.h"

#include <condition_variable>
#include <deque>
#include <cstring>
#include <map>
#include <mutex>
#include <tuple>
#include <utility>
#include <vector>

#include <libpq-fe.h>

#include "service/account.h"
#include "service/account_json.h"
#include "service/pg_schema.h"

namespace glintara::service {
namespace {

using nlohmann::json;

struct ConnClose {
    void operator()(PGconn *conn) const { PQfinish(conn); }
};
using Conn = std::unique_ptr<PGconn, ConnClose>;
struct ResultClear {
    void operator()(PGresult *result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultClear>;

struct Statement {
    const char *name, *sql;
    int params;
};

constexpr Statement kCreate{"create", "INSERT INTO glintara_accounts (key_hash) VALUES ($1) ON CONFLICT DO NOTHING", 1};
// The account row's lock serialises the syncs of one key across all service processes.
constexpr Statement kLock{"lock",
                          "SELECT gems, inv, seasons, daily FROM glintara_accounts WHERE key_hash = $1 FOR UPDATE", 1};
// Read in a statement of its own, after the lock is held: one statement that waited for the lock
// would still see the device's row as it was before the sync it waited for.
constexpr Statement kDevice{"device", "SELECT seq, delta FROM glintara_devices WHERE key_hash = $1 AND device = $2", 2};
constexpr Statement kSave{"save",
                          "WITH account AS (UPDATE glintara_accounts SET gems = $3, inv = $4::jsonb, "
                          "seasons = $5::jsonb, daily = $6::jsonb WHERE key_hash = $1) "
                          "INSERT INTO glintara_devices (key_hash, device, seq, delta) VALUES ($1, $2, $7, $8) "
                          "ON CONFLICT (key_hash, device) DO UPDATE SET seq = EXCLUDED.seq, delta = EXCLUDED.delta",
                          8};
// A game the day has not seen is counted under its own id only while the day has room.
constexpr Statement kHello{"hello",
                           "INSERT INTO glintara_hellos (day, game, platform, first, count) VALUES ($1, "
                           "CASE WHEN EXISTS (SELECT 1 FROM glintara_hellos WHERE day = $1 AND game = $2) "
                           "OR (SELECT count(DISTINCT game) FROM glintara_hellos WHERE day = $1 AND game <> $7) < $6 "
                           "THEN $2 ELSE $7 END, $3, $4, $5) ON CONFLICT (day, game, platform, first) "
                           "DO UPDATE SET count = glintara_hellos.count + EXCLUDED.count",
                           7};
// Every ended day still in the detail is summed again, so a hello another process stamped just
// before midnight and wrote after it is in its day's sum too.
constexpr Statement kSumDays{"sum_days",
                             "INSERT INTO glintara_hello_totals (day, platform, first, count) "
                             "SELECT day, platform, first, sum(count) FROM glintara_hellos WHERE day < $1 "
                             "GROUP BY day, platform, first ORDER BY day, platform, first "
                             "ON CONFLICT (day, platform, first) DO UPDATE SET count = EXCLUDED.count",
                             1};
constexpr Statement kPruneDays{
    "prune_days", "DELETE FROM glintara_hellos WHERE day < to_char($1::date - $2::integer, 'YYYY-MM-DD')", 2};
constexpr Statement kStats{"stats",
                           "SELECT day, game, platform, first, count FROM glintara_hellos UNION ALL "
                           "SELECT day, $1::text, platform, first, count FROM glintara_hello_totals "
                           "WHERE day NOT IN (SELECT day FROM glintara_hellos) ORDER BY 1, 2, 3, 4",
                           1};
constexpr Statement kStatements[] = {kCreate, kLock, kDevice, kSave, kHello, kSumDays, kPruneDays, kStats};

// A transaction that lost a serialisation race, a deadlock or its connection is run again; the
// once-only rule per (key, device, seq) makes a repeat after an unknown COMMIT outcome harmless.
constexpr int kAttempts = 4;

enum class Outcome { Done, Retry, Failed };

std::string firstLine(const char *message) {
    std::string text = message ? message : "";
    text = text.substr(0, text.find('\n'));
    return text.empty() ? "unknown error" : text;
}

Outcome outcomeOf(PGconn *conn, const PGresult *result) {
    ExecStatusType status = PQresultStatus(result);
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return Outcome::Done;
    if (PQstatus(conn) != CONNECTION_OK) return Outcome::Retry;
    const char *state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
    bool raced = state && (std::strcmp(state, "40001") == 0 || std::strcmp(state, "40P01") == 0);
    // Connection exceptions and a server shutting the session down: a fresh connection may succeed.
    bool cut = state && (std::strncmp(state, "08", 2) == 0 || std::strncmp(state, "57P", 3) == 0);
    return raced || cut ? Outcome::Retry : Outcome::Failed;
}

Result run(PGconn *conn, const Statement &statement, const std::vector<std::string> &params) {
    std::vector<const char *> values;
    values.reserve(params.size());
    for (const std::string &param : params) values.push_back(param.c_str());
    return Result(PQexecPrepared(conn, statement.name, statement.params, values.data(), nullptr, nullptr, 0));
}

Result runPlain(PGconn *conn, const char *sql) { return Result(PQexec(conn, sql)); }

// One statement of a pipeline: a prepared one with its parameters, or `sql` without any.
struct Step {
    const Statement *statement = nullptr;
    std::vector<std::string> params;
    const char *sql = nullptr;
};

// Sends all the steps at once and reads their results in order: one round trip instead of one per
// statement. The first failure decides the outcome (the server skips the steps after it).
Outcome pipeline(PGconn *conn, const std::vector<Step> &steps, std::vector<Result> &results) {
    auto broken = [&] { return PQstatus(conn) == CONNECTION_OK ? Outcome::Failed : Outcome::Retry; };
    if (!PQenterPipelineMode(conn)) return broken();
    bool sent = true;
    for (const Step &step : steps) {
        std::vector<const char *> values;
        for (const std::string &param : step.params) values.push_back(param.c_str());
        sent = sent && (step.statement ? PQsendQueryPrepared(conn, step.statement->name, step.statement->params,
                                                             values.data(), nullptr, nullptr, 0)
                                       : PQsendQueryParams(conn, step.sql, 0, nullptr, nullptr, nullptr, nullptr, 0));
    }
    // A connection that could not send all stays in pipeline mode, which keeps it out of the pool.
    if (!sent || !PQpipelineSync(conn)) return broken();
    Outcome outcome = Outcome::Done;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        Result result(PQgetResult(conn));
        if (!result) {
            outcome = broken();
            break;
        }
        PQclear(PQgetResult(conn)); // the end of this step's results
        if (outcome == Outcome::Done) outcome = outcomeOf(conn, result.get());
        results.push_back(std::move(result));
    }
    Result synced(PQgetResult(conn));
    if (PQresultStatus(synced.get()) != PGRES_PIPELINE_SYNC && outcome == Outcome::Done) outcome = broken();
    // A connection left in pipeline mode is not given back to the pool.
    PQexitPipelineMode(conn);
    return outcome == Outcome::Failed && PQstatus(conn) != CONNECTION_OK ? Outcome::Retry : outcome;
}

AccountRow rowOf(const PGresult *row) {
    return {PQgetvalue(row, 0, 0), PQgetvalue(row, 0, 1), PQgetvalue(row, 0, 2), PQgetvalue(row, 0, 3)};
}

std::optional<Applied> appliedOf(const PGresult *row) {
    if (PQntuples(row) == 0) return std::nullopt;
    return Applied{std::stoll(PQgetvalue(row, 0, 0)), std::stoll(PQgetvalue(row, 0, 1))};
}

Conn openConn(const std::string &conninfo, std::string &error) {
    Conn conn(PQconnectdb(conninfo.c_str()));
    if (PQstatus(conn.get()) == CONNECTION_OK) return conn;
    error = "cannot connect to PostgreSQL: " + firstLine(PQerrorMessage(conn.get()));
    return nullptr;
}

// Connections, each with the statements prepared; a call takes one for itself, so every HTTP
// worker thread works on its own connection, and a broken one is not given back. Capped, since a
// database server serves a few busy sessions faster than many and several processes share it.
constexpr std::size_t kMaxConnections = 16;

class Pool {
public:
    explicit Pool(std::string conninfo) : conninfo_(std::move(conninfo)) {}

    Conn take(std::string &error) {
        {
            std::unique_lock lock(mutex_);
            // First come, first served: a thread that just gave a connection back must not take it
            // again ahead of those already waiting, or some requests wait for seconds.
            if (!waiters_.empty() || !available()) {
                std::condition_variable turn;
                waiters_.push_back(&turn);
                turn.wait(lock, [&] { return waiters_.front() == &turn && available(); });
                waiters_.pop_front();
                wakeNext(); // more than one may have come free
            }
            if (!idle_.empty()) {
                Conn conn = std::move(idle_.back());
                idle_.pop_back();
                return conn;
            }
            ++open_;
        }
        Conn conn = connect(error);
        if (!conn) drop();
        return conn;
    }

    void give(Conn conn) {
        if (PQstatus(conn.get()) != CONNECTION_OK || PQtransactionStatus(conn.get()) != PQTRANS_IDLE ||
            PQpipelineStatus(conn.get()) != PQ_PIPELINE_OFF) {
            return drop();
        }
        std::lock_guard lock(mutex_);
        idle_.push_back(std::move(conn));
        wakeNext();
    }

    Conn connect(std::string &error) {
        Conn conn = openConn(conninfo_, error);
        if (!conn) return nullptr;
        for (const Statement &statement : kStatements) {
            Result prepared(PQprepare(conn.get(), statement.name, statement.sql, statement.params, nullptr));
            if (PQresultStatus(prepared.get()) != PGRES_COMMAND_OK) {
                error = "cannot prepare the service's statements: " + firstLine(PQerrorMessage(conn.get()));
                return nullptr;
            }
        }
        return conn;
    }

    std::size_t waiting() {
        std::lock_guard lock(mutex_);
        return waiters_.size();
    }

private:
    bool available() const { return !idle_.empty() || open_ < kMaxConnections; }
    void wakeNext() {
        if (!waiters_.empty()) waiters_.front()->notify_one();
    }

    void drop() {
        std::lock_guard lock(mutex_);
        --open_;
        wakeNext();
    }

    std::string conninfo_;
    std::mutex mutex_;
    std::vector<Conn> idle_;
    std::size_t open_ = 0;
    std::deque<std::condition_variable *> waiters_; // in order of arrival
};

// Hellos per (day, game, platform, first).
using HelloCounts = std::map<std::tuple<std::string, std::string, std::string, bool>, std::int64_t>;

struct HelloBatch {
    HelloCounts counts;
    bool done = false, written = false;
};

class PgStore : public Store {
public:
    explicit PgStore(const std::string &conninfo) : pool_(conninfo) {}

    // The tables at this program's version, then a first pooled connection, so a refused setting shows at start.
    bool open(const std::string &conninfo, std::string &error) {
        Conn conn = openConn(conninfo, error);
        if (!conn) return false;
        if (!migratePg(conn.get(), error)) return false;
        Conn pooled = pool_.take(error);
        if (!pooled) return false;
        pool_.give(std::move(pooled));
        return true;
    }

    SyncAnswer sync(const SyncCall &call) override {
        SyncAnswer answer;
        attempt([&](PGconn *conn) { return syncOnce(conn, call, answer); });
        return answer;
    }

    // Hellos come by the thousand a second and touch a handful of rows, and a transaction each
    // would wait for a log flush each: the hellos that arrive while one batch is being written
    // are added up per row and written together as the next batch, by whichever caller finds the
    // writer free. Each call answers once its batch is committed.
    bool hello(std::string_view utcDay, std::string_view game, std::string_view platform, bool first) override {
        std::unique_lock lock(helloMutex_);
        std::shared_ptr<HelloBatch> mine = pendingHellos_;
        ++mine->counts[{std::string(utcDay), std::string(game), std::string(platform), first}];
        while (!mine->done) {
            if (writingHellos_) {
                helloWritten_.wait(lock);
                continue;
            }
            writingHellos_ = true;
            std::shared_ptr<HelloBatch> batch = std::exchange(pendingHellos_, std::make_shared<HelloBatch>());
            lock.unlock();
            bool written = writeHellos(batch->counts);
            lock.lock();
            batch->written = written;
            batch->done = true;
            writingHellos_ = false;
            helloWritten_.notify_all();
        }
        return mine->written;
    }

    std::optional<bool> helloAtOnce(std::string_view, std::string_view, std::string_view, bool) override {
        return std::nullopt;
    }

    std::optional<nlohmann::json> stats() override {
        std::optional<json> counts;
        attempt([&](PGconn *conn) {
            Result rows = run(conn, kStats, {kOtherGames});
            Outcome outcome = outcomeOf(conn, rows.get());
            if (outcome != Outcome::Done) return outcome;
            counts = json::array();
            for (int i = 0; i < PQntuples(rows.get()); ++i) {
                counts->push_back({{"day", PQgetvalue(rows.get(), i, 0)},
                                   {"game", PQgetvalue(rows.get(), i, 1)},
                                   {"platform", PQgetvalue(rows.get(), i, 2)},
                                   {"first", PQgetvalue(rows.get(), i, 3)[0] == 't'},
                                   {"count", std::stoll(PQgetvalue(rows.get(), i, 4))}});
            }
            return Outcome::Done;
        });
        return counts;
    }

    std::optional<SecretBinding> bindSecret(const SecretOffer &offer) override {
        std::optional<SecretBinding> binding;
        attempt([&](PGconn *conn) { return bindSecretOnce(conn, offer, binding); });
        return binding;
    }

    bool answers() override {
        return attempt([](PGconn *conn) { return outcomeOf(conn, runPlain(conn, "SELECT 1").get()); });
    }

    std::size_t queued() override { return pool_.waiting(); }

private:
    // Runs `work` on a pooled connection, again on a fresh one when it asks for a retry.
    template <typename Work> bool attempt(Work work) {
        for (int i = 0; i < kAttempts; ++i) {
            std::string error;
            Conn conn = pool_.take(error);
            if (!conn) return false;
            Outcome outcome = Outcome::Failed;
            try {
                outcome = work(conn.get());
            } catch (const std::exception &) { outcome = Outcome::Failed; }
            if (PQtransactionStatus(conn.get()) != PQTRANS_IDLE) runPlain(conn.get(), "ROLLBACK");
            pool_.give(std::move(conn));
            if (outcome != Outcome::Retry) return outcome == Outcome::Done;
        }
        return false;
    }

    bool writeHellos(const HelloCounts &counts) {
        const std::string &today = std::get<0>(counts.rbegin()->first); // rows are in day order
        bool ending = today != summedBefore_;
        bool written = attempt([&](PGconn *conn) {
            // Usage counts need not wait for the log flush: a crash of the database server may lose
            // the last fraction of a second of them, never a sync (syncs keep synchronous commit).
            // One batch at a time across processes, so no two of them pass a day's cap on games.
            Result begun =
                runPlain(conn, "BEGIN; SET LOCAL synchronous_commit = off; SELECT pg_advisory_xact_lock(7462)");
            if (Outcome outcome = outcomeOf(conn, begun.get()); outcome != Outcome::Done) return outcome;
            for (const auto &[row, count] : counts) {
                const auto &[day, game, platform, first] = row;
                Result upserted = run(conn, kHello,
                                      {day, game, platform, first ? "t" : "f", std::to_string(count),
                                       std::to_string(kHelloGamesPerDay), kOtherGames});
                if (Outcome outcome = outcomeOf(conn, upserted.get()); outcome != Outcome::Done) return outcome;
            }
            if (ending) {
                for (const auto &[statement, params] :
                     {std::pair{&kSumDays, std::vector<std::string>{today}},
                      std::pair{&kPruneDays, std::vector<std::string>{today, std::to_string(kHelloDays - 1)}}}) {
                    Result done = run(conn, *statement, params);
                    if (Outcome outcome = outcomeOf(conn, done.get()); outcome != Outcome::Done) return outcome;
                }
            }
            Outcome committed = outcomeOf(conn, runPlain(conn, "COMMIT").get());
            // A connection lost during COMMIT may have counted the batch: better miss it than count it twice.
            return committed == Outcome::Retry && PQstatus(conn) != CONNECTION_OK ? Outcome::Failed : committed;
        });
        if (written && ending) summedBefore_ = today;
        return written;
    }

    // Under the schema's lock, so processes starting together with different secrets are answered
    // one after another, each seeing the print the one before it kept.
    Outcome bindSecretOnce(PGconn *conn, const SecretOffer &offer, std::optional<SecretBinding> &binding) {
        Result state = runPlain(
            conn, "BEGIN; SELECT pg_advisory_xact_lock(7461); "
                  "SELECT (SELECT bytes FROM glintara_secret_print), (SELECT digest FROM glintara_secret_print), "
                  "EXISTS (SELECT 1 FROM glintara_accounts)");
        if (Outcome outcome = outcomeOf(conn, state.get()); outcome != Outcome::Done) return outcome;
        SecretBinding found;
        if (!PQgetisnull(state.get(), 0, 0))
            found.held = SecretPrint{std::stoll(PQgetvalue(state.get(), 0, 0)), PQgetvalue(state.get(), 0, 1)};
        found.accepted = takesSecret(PQgetvalue(state.get(), 0, 2)[0] == 't', found.held, offer);
        if (found.accepted && found.held != offer.print) {
            std::string bytes = std::to_string(offer.print.bytes);
            const char *values[] = {bytes.c_str(), offer.print.digest.c_str()};
            Result kept(PQexecParams(conn,
                                     "INSERT INTO glintara_secret_print (bytes, digest) VALUES ($1, $2) "
                                     "ON CONFLICT (one) DO UPDATE SET bytes = EXCLUDED.bytes, digest = EXCLUDED.digest",
                                     2, nullptr, values, nullptr, nullptr, 0));
            if (Outcome outcome = outcomeOf(conn, kept.get()); outcome != Outcome::Done) return outcome;
        }
        Outcome committed = outcomeOf(conn, runPlain(conn, "COMMIT").get());
        if (committed == Outcome::Done) binding = std::move(found);
        return committed;
    }

    // Two round trips: BEGIN, the account created, locked and read, the device's row read; then
    // the merged account and the device's row written, COMMIT.
    Outcome syncOnce(PGconn *conn, const SyncCall &call, SyncAnswer &answer) {
        std::vector<Step> opening{{nullptr, {}, "BEGIN"}};
        bool creating = !call.join && call.mayCreate;
        if (creating) opening.push_back({&kCreate, {call.keyHash}});
        opening.push_back({&kLock, {call.keyHash}});
        opening.push_back({&kDevice, {call.keyHash, call.device}});
        std::vector<Result> opened;
        if (Outcome outcome = pipeline(conn, opening, opened); outcome != Outcome::Done) return outcome;
        const PGresult *row = opened[opened.size() - 2].get(), *device = opened.back().get();
        if (PQntuples(row) == 0) {
            answer.status = call.join || creating ? SyncStatus::UnknownKey : SyncStatus::MayNotCreate;
            return Outcome::Done; // rolled back
        }
        // Another sync of the same new key waits for this one's row and then inserts nothing.
        bool created = creating && std::strcmp(PQcmdTuples(opened[1].get()), "1") == 0;

        std::optional<Account> stored = accountFromRow(rowOf(row));
        if (!stored) return Outcome::Failed;
        Account account = std::move(*stored);
        std::optional<Applied> last = appliedOf(device);
        std::optional<Applied> kept = applySync(account, last, call);
        if (!kept) {
            answer = {SyncStatus::Stale, {}, last->seq};
            return Outcome::Done; // rolled back
        }
        AccountRow saved = accountRow(account);
        std::vector<std::string> params{call.keyHash,
                                        call.device,
                                        std::move(saved.gems),
                                        std::move(saved.inv),
                                        std::move(saved.seasons),
                                        std::move(saved.daily),
                                        std::to_string(kept->seq),
                                        std::to_string(kept->delta)};
        std::vector<Result> closed;
        Outcome outcome = pipeline(conn, {{&kSave, std::move(params)}, {nullptr, {}, "COMMIT"}}, closed);
        if (outcome != Outcome::Done) return outcome;
        answer = {SyncStatus::Ok, std::move(account), 0, created, last && last->seq == call.seq};
        return Outcome::Done;
    }

    Pool pool_;
    std::mutex helloMutex_;
    std::condition_variable helloWritten_;
    std::shared_ptr<HelloBatch> pendingHellos_ = std::make_shared<HelloBatch>();
    bool writingHellos_ = false;
    std::string summedBefore_; // the hello writer's: the day whose first batch ended the days before it
};

} // namespace

std::unique_ptr<Store> openPgStore(const std::string &conninfo, std::string &error) {
    auto store = std::make_unique<PgStore>(conninfo);
    if (!store->open(conninfo, error)) return nullptr;
    return store;
}

} // namespace glintara::service
