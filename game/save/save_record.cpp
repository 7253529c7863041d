/*
 * Turns stored JSON text into a player's progress, updates it as levels are won and boosters
 * spent, and turns it back into text. Reading starts from defaultSave() and merges the stored
 * fields over it, so a missing or mistyped field keeps its default, while unknown fields wait in
 * `extra` to be written back. The game events change the record in memory, and those that must
 * last end in write(), which stores the whole record. Only loadSave attaches a storage; a record
 * from parseSave has none, and its write() does nothing.
 */
#include "game/save/save_record.h"

#include <algorithm>
#include <limits>

#include "base/date.h"
#include "game/config/boosters.h"
#include "base/stored_record.h"
#include "base/whole_number.h"

namespace glintara {
namespace {

using nlohmann::json;

constexpr int kMaxInt = std::numeric_limits<int>::max();

// The fields a record of this build reads; past the size limit only these are kept.
constexpr std::string_view kSaveFields[] = {"v",        "top",   "stars",  "best",    "boost",  "daily",
                                            "settings", "games", "hammer", "shuffle", "coached"};

// A stored field of the wrong type counts as missing, so it never turns arithmetic on the
// field into nonsense; an integer outside [low, high] becomes the nearer end.
bool readInt(const json &value, int &out, int low = std::numeric_limits<int>::min(), int high = kMaxInt) {
    if (!value.is_number_integer()) return false;
    // Unsigned values get their own branch because one beyond the int64_t range would turn
    // negative in the other; 3000000000 ends as 2147483647 here. `high` must not be negative.
    if (value.is_number_unsigned()) {
        out = static_cast<int>(std::min<uint64_t>(value.get<uint64_t>(), static_cast<uint64_t>(high)));
        if (out < low) out = low;
    } else {
        out = static_cast<int>(std::clamp<int64_t>(value.get<int64_t>(), low, high));
    }
    return true;
}

// Counts stop at the largest int instead of wrapping round to a negative number.
int plusOne(int n) { return n < kMaxInt ? n + 1 : n; }

bool readText(const json &value, std::string &out) {
    if (!value.is_string()) return false;
    out = value.get<std::string>();
    return true;
}

bool readBool(const json &value, bool &out) {
    if (!value.is_boolean()) return false;
    out = value.get<bool>();
    return true;
}

void mergeDaily(DailyRecord &daily, const json &stored) {
    for (const auto &[name, value] : stored.items()) {
        if (name == "last") readText(value, daily.last);
        else if (name == "streak") readInt(value, daily.streak, 0);
        else if (name == "best") readInt(value, daily.best, 0);
        else if (name == "bestDay") readText(value, daily.bestDay);
        else daily.extra[name] = value;
    }
}

void mergeSettings(Settings &settings, const json &stored) {
    for (const auto &[name, value] : stored.items()) {
        if (name == "sound") readBool(value, settings.sound);
        else if (name == "music") readBool(value, settings.music);
        else settings.extra[name] = value;
    }
}

void mergeBest(std::map<int, int> &best, const json &stored) {
    for (const auto &[name, value] : stored.items()) {
        // An entry whose name is not a whole number from 1 up is dropped, and a negative score is
        // read as 0.
        std::optional<int> n = wholeNumber(name, 1, kMaxInt);
        int score = 0;
        if (n && readInt(value, score, 0)) best[*n] = score;
    }
}

void mergeBoost(std::map<std::string, int> &boost, const json &stored) {
    for (const auto &[name, value] : stored.items()) {
        int stock = 0;
        if (readInt(value, stock, 0)) boost[name] = stock;
    }
}

SaveRecord defaultSave() {
    SaveRecord record;
    // Stored stocks are merged over these, so a booster that a save does not mention begins with
    // its starting stock.
    for (const Booster &b : boosters()) record.boost[std::string(b.id)] = b.start;
    return record;
}

SaveRecord saveFromJson(const json &stored) {
    SaveRecord record = defaultSave();
    for (const auto &[name, value] : stored.items()) {
        if (name == "v") readInt(value, record.v);
        else if (name == "top") readInt(value, record.top, 1, kMaxTop);
        else if (name == "stars") readText(value, record.stars);
        else if (name == "best" && value.is_object()) mergeBest(record.best, value);
        else if (name == "boost" && value.is_object()) mergeBoost(record.boost, value);
        else if (name == "daily" && value.is_object()) mergeDaily(record.daily, value);
        else if (name == "settings" && value.is_object()) mergeSettings(record.settings, value);
        else if (name == "games") readInt(value, record.games, 0);
        else if (name == "coached" && value.is_array()) {
            for (const json &mark : value)
                if (mark.is_string()) record.coached.insert(mark.get<std::string>());
        } else if (name != "best" && name != "boost" && name != "daily" && name != "settings" && name != "coached")
            record.extra[name] = value; // unknown: carried along; a known object of the wrong type is dropped
    }

    // Older saves kept the stocks as top-level fields; they stay in the record.
    if (stored.contains("hammer") && !stored.contains("boost")) {
        // Read only while there is no "boost" field: saveText writes one beside the old fields,
        // and reading those again would bring back spent boosters.
        json old = json::object();
        for (const char *id : {"hammer", "shuffle"})
            if (stored.contains(id)) old[id] = stored[id];
        mergeBoost(record.boost, old);
    }
    return record;
}

// A damaged character counts as no stars instead of upsetting the total.
int starDigit(char c) { return c >= '0' && c <= '3' ? c - '0' : 0; }

} // namespace

std::string saveKey(const GameConfig &config) {
    std::string game(config.game);
    if (config.looks.empty() || config.lookId.empty() || config.lookId == config.looks.front().id)
        return game + ".save.v1";
    return game + "." + std::string(config.lookId) + ".save.v1";
}

SaveRecord parseSave(std::string_view text) { return saveFromJson(parseStoredRecord(text, kSaveFields).value); }

std::string saveText(const SaveRecord &record) {
    // Unknown fields go in first, so the known ones written below replace one of the same name.
    json doc = record.extra;
    json daily = record.daily.extra;
    daily["last"] = record.daily.last;
    daily["streak"] = record.daily.streak;
    daily["best"] = record.daily.best;
    daily["bestDay"] = record.daily.bestDay;
    json settings = record.settings.extra;
    settings["sound"] = record.settings.sound;
    settings["music"] = record.settings.music;
    // Starting from an object makes an empty map come out as {} instead of null.
    json best = json::object();
    for (const auto &[n, score] : record.best) best[std::to_string(n)] = score;

    doc["v"] = record.v;
    doc["top"] = record.top;
    doc["stars"] = record.stars;
    doc["best"] = best;
    doc["boost"] = record.boost;
    doc["daily"] = daily;
    doc["settings"] = settings;
    doc["games"] = record.games;
    if (!record.coached.empty()) doc["coached"] = record.coached;
    // Stored text may hold anything; never let a bad byte stop the save.
    return doc.dump(-1, ' ', false, json::error_handler_t::replace);
}

// The record keeps a pointer to `storage`, which must therefore outlive it.
SaveRecord loadSave(Storage &storage, std::string key, std::function<void(int)> onPoints) {
    SaveRecord record = saveFromJson(loadStoredRecord(storage, key, kSaveFields).value);
    record.storage = &storage;
    record.key = std::move(key);
    record.onPoints = std::move(onPoints);
    return record;
}

int SaveRecord::levelStars(int n) const {
    // `stars` may be shorter than the number of levels played, and a level past its end has no
    // stars.
    if (n < 1 || static_cast<size_t>(n) > stars.size()) return 0;
    return starDigit(stars[n - 1]);
}

int SaveRecord::totalStars() const {
    int total = 0;
    for (char c : stars) total += starDigit(c);
    return total;
}

void SaveRecord::write() {
    if (storage) storage->write(key, saveText(*this));
}

// No write: a start goes out with the next win or change, so retries never touch storage.
void SaveRecord::levelStarted() { games = plusOne(games); }

std::vector<std::string_view> SaveRecord::levelWon(int n, int earned, int score) {
    std::vector<std::string_view> earnedBoosters;
    if (n < 1 || n > kMaxTop) return earnedBoosters;
    earned = std::clamp(earned, 0, 3);
    if (earned > levelStars(n)) {
        // Fills the gap with zeros: "32" and 2 stars on level 5 give "32000", then "32002".
        if (stars.size() < static_cast<size_t>(n)) stars.resize(n, '0');
        stars[n - 1] = static_cast<char>('0' + earned);
    }
    // try_emplace inserts only a first score; a later one replaces it only if higher, so 900 stays
    // after a 700.
    auto [slot, fresh] = best.try_emplace(n, score);
    if (!fresh) slot->second = std::max(slot->second, score);
    // The last level opens nothing further, so replaying it never pays out boosters again and again.
    if (n == top && top < kMaxTop) {
        ++top;
        for (const Booster &b : boosters()) {
            // With `every` at 5, level 10 leaves 0 and pays one, while level 12 leaves 2 and pays
            // none; `every` must not be 0.
            if (n % b.every != 0) continue;
            int &stock = boost[std::string(b.id)];
            stock = plusOne(stock);
            earnedBoosters.push_back(b.id);
        }
    }
    // A win gives 2 points plus one per star, so 3 stars give 5; replays of old levels count too.
    if (onPoints) onPoints(2 + earned);
    write();
    return earnedBoosters;
}

void SaveRecord::dailyWon(int score, std::string_view today) {
    if (daily.last != today) {
        // Needs the old `last`, before the next line overwrites it: a win yesterday turns a streak
        // of 4 into 5, a missed day makes it 1, and a second win today never gets here.
        daily.streak = !daily.last.empty() && daily.last == dayBefore(today) ? plusOne(daily.streak) : 1;
        daily.last = today;
    }
    if (daily.bestDay != today) {
        daily.bestDay = today;
        // Yesterday's 5000 must not hide today's 3200, so the best starts again from 0 on a new
        // day.
        daily.best = 0;
    }
    daily.best = std::max(daily.best, score);
    if (onPoints) onPoints(5);
    write();
}

void SaveRecord::boosterSpent(std::string_view id) {
    // An id without a stock gets an entry of 0, and the next line keeps it from going below.
    int &stock = boost[std::string(id)];
    stock = std::max(0, stock - 1);
    write();
}

bool SaveRecord::coachSeen(std::string_view name) const {
    return coached.contains(name) || (name == "swap" && top > 1);
}

void SaveRecord::coachShown(std::string_view name) {
    // emplace reports whether the name was new, so a mark shown again costs no write.
    if (coached.emplace(name).second) write();
}

// An unknown name returns before the write.
void SaveRecord::toggle(std::string_view name) {
    if (name == "sound") settings.sound = !settings.sound;
    else if (name == "music") settings.music = !settings.music;
    else return;
    write();
}

} // namespace glintara
