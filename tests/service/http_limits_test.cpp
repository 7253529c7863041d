// The HTTP layer's own limits and refusals, through raw sockets to the real service: what a
// well-behaved client never sends, slow and idle connections, and the connection caps. They do
// not depend on the store, so they run on SQLite only.
#include <atomic>
#include <fstream>
#include <iterator>
#include <thread>

#include "meta/json_text.h"
#include "tests/service/service_fixture.h"

namespace glintara::service {
namespace {

using nlohmann::json;

using ServiceLimits = ServiceTest;

const std::string kSync = R"({"game":"glintara","delta":1,"seq":1,"inv":[],"seasons":{},"daily":{},"join":false,)"
                          R"("player":"nk_0123456789abcdefghjk","device":"aaaaaaaaaaaa"})";

std::string syncRequest(const std::string &headers, const std::string &body) {
    return "POST /api/sync HTTP/1.1\r\nHost: x\r\n" + headers + "\r\n" + body;
}

std::string chunk(const std::string &data) {
    char size[16];
    std::snprintf(size, sizeof size, "%zx", data.size());
    return size + ("\r\n" + data + "\r\n");
}

std::string readLog(const std::filesystem::path &path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST_P(ServiceLimits, RequestsPastALimitOrMalformedAreRefusedAndTheConnectionClosed) {
    start();
    std::string manyHeaders, bigHeaders;
    for (int i = 0; i < 100; ++i) manyHeaders += "X-N" + std::to_string(i) + ": 1\r\n";
    for (int i = 0; i < 10; ++i) bigHeaders += "X-B" + std::to_string(i) + ": " + std::string(2000, 'b') + "\r\n";
    const std::string half(40'000, ' ');
    const struct {
        const char *name;
        std::string request;
        int status;
    } cases[] = {
        {"request line over 8 KB", "GET /" + std::string(9'000, 'a') + " HTTP/1.1\r\nHost: x\r\n\r\n", 414},
        {"request line over the whole head's cap", "GET /" + std::string(40'000, 'a') + " HTTP/1.1\r\n\r\n", 414},
        {"101 header lines", "GET /seasons.json HTTP/1.1\r\nHost: x\r\n" + manyHeaders + "\r\n", 431},
        {"head over 16 KB", "GET /seasons.json HTTP/1.1\r\nHost: x\r\n" + bigHeaders + "\r\n", 431},
        {"one header line over the whole head's cap",
         "GET /seasons.json HTTP/1.1\r\nHost: x\r\nX-Long: " + std::string(40'000, 'a') + "\r\n\r\n", 431},
        {"body over 64 KB by its length", syncRequest("Content-Length: 70000\r\n", std::string(70'000, ' ')), 413},
        {"chunked body over 64 KB",
         syncRequest("Transfer-Encoding: chunked\r\n", chunk(half) + chunk(half) + "0\r\n\r\n"), 413},
        {"chunked body over 64 KB to a route without a body",
         "GET /seasons.json HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n" + chunk(half) + chunk(half) +
             "0\r\n\r\n",
         413},
        {"gzip body", syncRequest("Content-Length: 4\r\nContent-Encoding: gzip\r\n", "abcd"), 415},
        {"identity-encoded chunked body",
         syncRequest("Transfer-Encoding: chunked\r\nContent-Encoding: identity\r\n", chunk("{}") + "0\r\n\r\n"), 415},
        {"Content-Length then Transfer-Encoding",
         syncRequest("Content-Length: 4\r\nTransfer-Encoding: chunked\r\n", "0\r\n\r\n"), 400},
        {"Transfer-Encoding then Content-Length",
         syncRequest("Transfer-Encoding: chunked\r\nContent-Length: 4\r\n", "0\r\n\r\n"), 400},
        {"two different lengths", syncRequest("Content-Length: 2\r\nContent-Length: 3\r\n", "{} "), 400},
        {"a coding other than chunked, then a length",
         syncRequest("Transfer-Encoding: gzip\r\nContent-Length: 2\r\n", "{}"), 400},
        {"a coding other than chunked", syncRequest("Transfer-Encoding: gzip\r\n", "{}"), 400},
        {"chunked and then another coding", syncRequest("Transfer-Encoding: chunked, gzip\r\n", "0\r\n\r\n"), 400},
        {"a header line without a colon", "GET /seasons.json HTTP/1.1\r\nHost: x\r\nNoColon\r\n\r\n", 400},
        {"NUL in a header", std::string("GET /seasons.json HTTP/1.1\r\nHost: x\r\nX-A: a\0b\r\n\r\n", 50), 400},
        {"a bare CR in a header", "GET /seasons.json HTTP/1.1\r\nHost: x\r\nX-A: a\rb\r\n\r\n", 400},
        {"a bare LF in a header", "GET /seasons.json HTTP/1.1\r\nHost: x\r\nX-A: a\nX-B: b\r\n\r\n", 400},
        {"another control character in a header", "GET /seasons.json HTTP/1.1\r\nHost: x\r\nX-A: a\x01z\r\n\r\n", 400},
        {"an absolute target", "GET http://x/seasons.json HTTP/1.1\r\nHost: x\r\n\r\n", 400},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RawReply reply = rawExchange(service->port(), c.request);
        EXPECT_EQ(reply.status, c.status);
        EXPECT_TRUE(nimbra::parseJsonText(reply.body)["error"].is_string()) << reply.body;
        EXPECT_TRUE(reply.closed);
    }
    // What passes: a tab in a value, a length said twice alike, a chunked body within the cap.
    const std::pair<const char *, std::string> passing[] = {
        {"tab",
         syncRequest("Content-Length: " + std::to_string(kSync.size()) + "\r\nX-A: a\tb\r\nConnection: close\r\n",
                     kSync)},
        {"same length twice", syncRequest("Content-Length: " + std::to_string(kSync.size()) + "\r\nContent-Length: " +
                                              std::to_string(kSync.size()) + "\r\nConnection: close\r\n",
                                          kSync)},
        {"chunked", syncRequest("Transfer-Encoding: chunked\r\nConnection: close\r\n", chunk(kSync) + "0\r\n\r\n")},
    };
    for (const auto &[name, request] : passing) {
        SCOPED_TRACE(name);
        EXPECT_EQ(rawExchange(service->port(), request).status, 200);
    }
    // The layer's own refusals are in the log like every other request.
    service->stop();
    const std::string log = readLog(dir / "service.log");
    for (const char *line : {"GET /seasons.json 431 ", "POST /api/sync 413 ", "POST /api/sync 415 ",
                             "GET /seasons.json 400 ", "POST /api/sync 200 "})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
}

// Each connection costs a descriptor and a buffer, never a worker: with more idle and slow
// connections than workers, a sync is still answered.
TEST_P(ServiceLimits, IdleAndSlowConnectionsDoNotHoldBackOthers) {
    // All from one address here, so above the cap per address.
    start({"--threads", "4", "--max-connections-per-address", "1000"});
    std::vector<std::unique_ptr<RawSocket>> idle, slowHeads, slowBodies;
    for (int i = 0; i < 300; ++i) idle.push_back(std::make_unique<RawSocket>(service->port()));
    const std::string head = "POST /api/sync HTTP/1.1\r\nHost: x\r\nX-Pad: " + std::string(200, 'p');
    const std::string bodyHead = syncRequest("Content-Length: 1000\r\n", "");
    for (int i = 0; i < 40; ++i) {
        slowHeads.push_back(std::make_unique<RawSocket>(service->port()));
        slowBodies.push_back(std::make_unique<RawSocket>(service->port()));
        slowBodies.back()->send(bodyHead);
    }
    std::atomic<bool> done = false;
    std::thread trickle([&] {
        for (std::size_t at = 0; !done && at < head.size(); ++at) {
            for (auto &socket : slowHeads) socket->send(head.substr(at, 1));
            for (auto &socket : slowBodies) socket->send("x");
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    httplib::Client client = service->client();
    auto res = client.Post("/api/sync", kSync, "application/json");
    done = true;
    trickle.join();
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
}

// A head or a body that keeps coming a byte at a time is cut off at its deadline, not kept open
// by each byte.
TEST_P(ServiceLimits, AHeadOrBodyStillComingAtItsDeadlineIsCutOff) {
    start({"--read-timeout", "1"});
    const std::pair<const char *, std::string> cases[] = {
        {"head", "POST /api/sync HTTP/1.1\r\nHost: x\r\nX-Pad: "},
        {"body", syncRequest("Content-Length: 60000\r\n", "")},
    };
    for (const auto &[name, start] : cases) {
        SCOPED_TRACE(name);
        RawSocket socket(service->port());
        ASSERT_TRUE(socket.send(start));
        bool cut = false;
        // A byte every 50 ms for at most a minute: far more than the deadline, far less than what
        // the head or body could take.
        for (int i = 0; i < 1200 && !cut; ++i) {
            cut = !socket.send("x") || socket.closedByPeer(0);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        EXPECT_TRUE(cut);
    }
    service->stop();
    EXPECT_NE(readLog(dir / "service.log").find("POST /api/sync 408 "), std::string::npos);
}

std::string keptAliveGet() { return "GET /seasons.json HTTP/1.1\r\nHost: x\r\n\r\n"; }

// With every place taken, the connection idle longest makes room for a new one; when none is
// idle, the new one is closed at once. From one address, the cap per address does the same.
TEST_P(ServiceLimits, WhenTheConnectionsAreCappedTheOldestIdleOneMakesRoom) {
    for (const char *option : {"--max-connections", "--max-connections-per-address"}) {
        SCOPED_TRACE(option);
        start({option, "4"});
        std::vector<std::unique_ptr<RawSocket>> kept;
        for (int i = 0; i < 4; ++i) {
            kept.push_back(std::make_unique<RawSocket>(service->port()));
            ASSERT_TRUE(kept.back()->send(keptAliveGet()));
            ASSERT_EQ(kept.back()->answer().first, 200);
        }
        RawSocket newcomer(service->port());
        ASSERT_TRUE(newcomer.send(keptAliveGet()));
        EXPECT_EQ(newcomer.answer().first, 200);
        EXPECT_TRUE(kept[0]->closedByPeer(10));
        // The others are still open and answer.
        for (int i = 1; i < 4; ++i) {
            ASSERT_TRUE(kept[i]->send(keptAliveGet()));
            EXPECT_EQ(kept[i]->answer().first, 200) << i;
        }

        // Four new connections in the middle of their first head: none is idle, so a fifth is
        // turned away. (Connections that were idle would race the service's reading of the bytes
        // that make them busy; new ones are never idle, and are taken in the order they came.)
        start({option, "4"});
        std::vector<std::unique_ptr<RawSocket>> busy;
        for (int i = 0; i < 4; ++i) {
            busy.push_back(std::make_unique<RawSocket>(service->port()));
            ASSERT_TRUE(busy.back()->send("GET /seasons.json HTTP/1.1\r\n"));
        }
        RawSocket refused(service->port());
        refused.send(keptAliveGet());
        EXPECT_TRUE(refused.closedByPeer(10));
        EXPECT_EQ(refused.answer().first, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Sqlite, ServiceLimits, ::testing::Values(sqliteBackend()), backendName);

} // namespace
} // namespace glintara::service
