// wallet, key, newer and merge: the wallet's rules on a stored text, the player
// key's forms, version order and the merge of a sync answer.
#include <cstdint>
#include <iostream>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cli/meta/commands.h"
#include "base/ports/storage.h"
#include "meta/catalogue.h"
#include "meta/day_key.h"
#include "meta/json_text.h"
#include "meta/meta_store.h"
#include "meta/player_key.h"
#include "meta/season_calendar.h"
#include "meta/season_file.h"
#include "meta/sync_merge.h"
#include "meta/track.h"
#include "meta/version.h"
#include "meta/wallet_record.h"

namespace glintara::metacli {

namespace {

using nlohmann::json;

// Part of the storage key "nimbra.nm.glintara". The seeding in wallet, the test in write and the
// MetaStore all take it from here, so that they speak of the same record.
constexpr const char *kGame = "glintara";

// Local storage in memory, remembering the last text written under the wallet's key.
class MemoryStorage : public glintara::Storage {
public:
    // The transparent comparison lets read look up a string_view without building a string first.
    std::map<std::string, std::string, std::less<>> values;
    // Stays empty until the store writes its record; wallet then falls back on the record as it
    // was loaded.
    std::optional<std::string> lastWritten;

    std::optional<std::string> read(std::string_view key) override {
        auto found = values.find(key);
        if (found == values.end()) return std::nullopt;
        return found->second;
    }
    // Reports success every time, so the rules are run here without the case of a failed write.
    bool write(std::string_view key, std::string_view value) override {
        values[std::string(key)] = std::string(value);
        if (key == std::string("nimbra.nm.") + kGame) lastWritten = std::string(value); // not the ".bad" copy
        return true;
    }
    // The list comes out sorted, because the map keeps its keys in order.
    std::optional<std::vector<std::string>> keys() override {
        std::vector<std::string> list;
        for (const auto &[key, value] : values) list.push_back(key);
        return list;
    }
};

// Standard input as one JSON object; `error` says why not.
std::optional<json> readInput(std::string_view command, std::string &error) {
    // Reads up to the end of the input, so the parser sees the whole text at once.
    std::string text(std::istreambuf_iterator<char>(std::cin), {});
    json value = nimbra::parseJsonText(text);
    // Only an object leaves through the last branch; the other two set the error and fall through
    // to the empty result.
    if (value.is_discarded()) error = std::string(command) + ": standard input is not JSON, or is nested too deeply";
    else if (!value.is_object()) error = std::string(command) + ": standard input must be a JSON object";
    else return value;
    return std::nullopt;
}

// Any JSON integer; values past the 64-bit range are clamped, so the rules refuse them.
std::optional<std::int64_t> integerOf(const json &value) {
    // Goes by the JSON type and not by the value, so 1.0 is refused although it is whole.
    if (!value.is_number_integer()) return std::nullopt;
    // Compared as unsigned before the conversion, which would otherwise turn a large value
    // negative: 9223372036854775808 becomes 9223372036854775807 here, not the lowest 64-bit
    // number.
    if (value.is_number_unsigned() &&
        value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return std::numeric_limits<std::int64_t>::max();
    return value.get<std::int64_t>();
}

// A DAY is a real date written YYYY-MM-DD, read at local noon.
std::optional<nimbra::Instant> dayOf(const json &value) {
    // The order matters: get_ref may only be asked for a string once the value is known to be one,
    // and localNoon gets only texts that passed isDayKey.
    if (!value.is_string() || !nimbra::isDayKey(value.get_ref<const std::string &>())) return std::nullopt;
    return nimbra::localNoon(value.get_ref<const std::string &>());
}

// Takes the built-in seasons, the game's slots and no coin name, since an op has no way to choose
// others. A day without a season gives an empty track.
std::vector<nimbra::TrackTier> trackOn(nimbra::Instant date) {
    std::optional<nimbra::ActiveSeason> season = nimbra::activeSeason(nimbra::builtinSeasonFile(), date);
    if (!season) return {};
    return nimbra::buildTrack(*season, nimbra::gameSlots(), std::nullopt);
}

// Turns a missing reward into a JSON null, so that the op still counts as done and has an entry in
// the results.
json optionalReward(const std::optional<nimbra::Reward> &reward) {
    return reward ? nimbra::rewardJson(*reward) : json(nullptr);
}

// One op on the store: its result, or nothing with `error` set.
std::optional<json> runOp(nimbra::MetaStore &store, const json &op, std::string &error) {
    if (!op.is_array() || op.empty() || !op[0].is_string()) {
        error = "an op is an array that starts with its name";
        return std::nullopt;
    }
    // A reference into the op, used by both helpers below, so the op must outlive this call.
    const std::string &name = op[0].get_ref<const std::string &>();
    // The count includes the op's name: "spend" takes one argument and so asks for 2. It must pass
    // before op[1] and later elements are read, as they may not exist.
    auto shape = [&](std::size_t count, const char *form) {
        if (op.size() != count) error = name + " takes " + form;
        return op.size() == count;
    };
    // Sets the error and gives the empty result in one step. The return type is written out
    // because nullopt alone would not convert to it.
    auto bad = [&](const char *form) -> std::optional<json> {
        error = name + " takes " + form;
        return std::nullopt;
    };

    if (name == "give") {
        constexpr const char *form = "a Reward";
        if (!shape(2, form)) return std::nullopt;
        std::optional<nimbra::Reward> reward = nimbra::parseReward(op[1]);
        if (!reward) return bad(form);
        store.give(*reward);
        // A present null, not an empty optional: the op succeeded and has nothing to report. An
        // empty optional would make wallet stop with an error.
        return json(nullptr);
    }
    if (name == "spend") {
        constexpr const char *form = "an integer";
        if (!shape(2, form)) return std::nullopt;
        std::optional<std::int64_t> n = integerOf(op[1]);
        if (!n) return bad(form);
        // Only the type is checked here. A negative or clamped amount goes on to the store, whose
        // answer becomes the result.
        return json(store.spend(*n));
    }
    if (name == "equip") {
        constexpr const char *form = "a slot and an item id or null";
        if (!shape(3, form)) return std::nullopt;
        if (!op[1].is_string() || !(op[2].is_string() || op[2].is_null())) return bad(form);
        // Stays empty when the op says null, which is how the store is told that no item is meant.
        std::optional<std::string> id;
        if (op[2].is_string()) id = op[2].get<std::string>();
        store.equip(op[1].get_ref<const std::string &>(), id);
        return json(nullptr);
    }
    if (name == "addPoints") {
        constexpr const char *form = "a season key and a number";
        if (!shape(3, form)) return std::nullopt;
        // Accepts fractions too, unlike spend, because the points are handed over as a double.
        if (!op[1].is_string() || !op[2].is_number()) return bad(form);
        return json(store.addPoints(op[1].get<std::string>(), op[2].get<double>()));
    }
    if (name == "claimable") {
        constexpr const char *form = "a season key and a DAY (YYYY-MM-DD)";
        if (!shape(3, form)) return std::nullopt;
        std::optional<nimbra::Instant> date = dayOf(op[2]);
        if (!op[1].is_string() || !date) return bad(form);
        // Starts as an array so that an op with nothing to claim gives [] and not null.
        json list = json::array();
        for (const nimbra::Claimable &c : store.claimable(op[1].get<std::string>(), trackOn(*date)))
            list.push_back({{"i", c.i}, {"premium", c.premium}});
        return list;
    }
    if (name == "claim") {
        constexpr const char *form = "a season key, a DAY (YYYY-MM-DD), a tier index and true or false";
        if (!shape(5, form)) return std::nullopt;
        std::optional<nimbra::Instant> date = dayOf(op[2]);
        // The tier index is not compared with the track here; it goes to the store as read,
        // clamped at most. The track is built anew from the DAY of this op, so two claims in one
        // script may name different days.
        std::optional<std::int64_t> i = integerOf(op[3]);
        if (!op[1].is_string() || !date || !i || !op[4].is_boolean()) return bad(form);
        return optionalReward(store.claim(op[1].get<std::string>(), trackOn(*date), *i, op[4].get<bool>()));
    }
    // Both ops take the same single argument, so they share the checks and part only at the call.
    if (name == "dailyReady" || name == "claimDaily") {
        constexpr const char *form = "a DAY (YYYY-MM-DD)";
        if (!shape(2, form)) return std::nullopt;
        std::optional<nimbra::Instant> date = dayOf(op[1]);
        if (!date) return bad(form);
        if (name == "dailyReady") return json(store.dailyReady(*date));
        return optionalReward(store.claimDaily(*date));
    }
    // Reached only by a name that matched no branch, since every branch returns. It is quoted here
    // because it can be any text; in the messages above it is one of the known names.
    error = "unknown op " + quote(name);
    return std::nullopt;
}

} // namespace

// Checks the shape of the input, seeds a storage in memory, builds the store on it and then runs
// the ops in order on that one store, so each op sees what the earlier ones did.
int wallet(Args args) {
    if (!args.empty()) return fail("wallet takes no arguments; it reads {\"stored\", \"ops\"} from standard input");
    std::string error;
    std::optional<json> input = readInput("wallet", error);
    if (!input) return fail(error);
    auto stored = input->find("stored");
    auto ops = input->find("ops");
    // A missing "stored" and a null mean the same: the storage starts empty.
    if (stored != input->end() && !stored->is_string() && !stored->is_null())
        return fail("wallet: \"stored\" must be a text or null");
    if (ops == input->end() || !ops->is_array()) return fail("wallet: \"ops\" must be an array");

    MemoryStorage storage;
    // Must be done before the store is built, because the record is taken from the store right
    // after its construction.
    if (stored != input->end() && stored->is_string()) storage.values[std::string("nimbra.nm.") + kGame] = *stored;
    nimbra::MetaStore store(storage, kGame);
    // Taken before the first op, as the record to print if the store never writes.
    const json loaded = nimbra::walletJson(store.s);

    json results = json::array();
    for (std::size_t n = 0; n < ops->size(); ++n) {
        std::optional<json> result = runOp(store, (*ops)[n], error);
        // Ops are counted from 1 in the message, so a fault at index 0 is reported as op 1. The
        // results so far are dropped, which keeps standard output empty.
        if (!result) return fail("wallet: op " + std::to_string(n + 1) + ": " + error);
        results.push_back(std::move(*result));
    }
    // Shows what storage would hold, parsed back from the last text written, and not the store's
    // state in memory.
    json record = storage.lastWritten ? nimbra::parseJsonText(*storage.lastWritten) : loaded;
    return print({{"results", results}, {"record", record}});
}

int key(Args args) {
    constexpr const char *kForm = "key takes normalise TEXT or display KEY";
    if (args.size() != 2) return fail(kForm);
    if (args[0] == "normalise") {
        // A text that has no stored form is an answer and not an error: it prints a null key with
        // status 0.
        std::optional<std::string> normal = nimbra::normaliseKey(args[1]);
        return print({{"key", normal ? json(*normal) : json(nullptr)}});
    }
    // The word goes to displayKey as given; it is not normalised here first.
    if (args[0] == "display") return print({{"display", nimbra::displayKey(args[1])}});
    return fail(std::string(kForm) + ", not " + quote(args[0]));
}

// The order of the words counts: the question is whether the first is newer than the second.
// Neither is checked here before the comparison.
int newer(Args args) {
    if (args.size() != 2) return fail("newer takes two versions A B");
    return print({{"newer", nimbra::isNewer(args[0], args[1])}});
}

int merge(Args args) {
    if (!args.empty()) return fail("merge takes no arguments; it reads {\"wallet\", \"sent\", \"join\", \"response\"}");
    std::string error;
    std::optional<json> input = readInput("merge", error);
    if (!input) return fail(error);
    auto wallet = input->find("wallet");
    auto sent = input->find("sent");
    auto join = input->find("join");
    auto response = input->find("response");
    if (wallet == input->end() || !wallet->is_object()) return fail("merge: \"wallet\" must be a wallet record");
    if (join != input->end() && !join->is_boolean()) return fail("merge: \"join\" must be true or false");
    // Only its presence is required here; mergeSync gets the value as it came, whatever its type.
    if (response == input->end()) return fail("merge: \"response\" is missing");

    nimbra::SentSync carried;
    bool sentOk = sent != input->end() && sent->is_object();
    // Once one name fails, sentOk turns false and the rest are skipped. With {"delta": 5, "pend":
    // 0}, delta is set to 5, seq is missing, pend is not read, and the half-filled record is
    // dropped by the error below.
    for (auto [name, field] : {std::pair{"delta", &carried.delta}, {"seq", &carried.seq}, {"pend", &carried.pend}}) {
        std::optional<std::int64_t> n = sentOk && sent->contains(name) ? integerOf((*sent)[name]) : std::nullopt;
        if (!n) sentOk = false;
        else *field = *n;
    }
    if (!sentOk) return fail("merge: \"sent\" must hold the integers delta, seq and pend");

    // mergeSync works on this record in place, so the print below shows the merged state.
    nimbra::WalletRecord record = nimbra::walletFromJson(*wallet);
    const nimbra::SeasonFile &file = nimbra::builtinSeasonFile();
    // The catalogue comes from the built-in season file and the game's slots, as the tracks of the
    // wallet command do.
    nimbra::mergeSync(record, carried, *response, nimbra::buildCatalogue(nimbra::gameSlots(), file.seasons));
    return print(nimbra::walletJson(record));
}

} // namespace glintara::metacli
