#pragma once
#include <unordered_map>
#include <utility>

namespace glintara::web {

// Callbacks of calls into page script that answer later, kept under the id the script answers with.
template <class Callback> class PendingCalls {
public:
    int add(Callback done) {
        int id = next_++;
        calls_.emplace(id, std::move(done));
        return id;
    }
    // The callback of `id`, taken out; empty for an id that is unknown or was answered already.
    Callback take(int id) {
        auto it = calls_.find(id);
        if (it == calls_.end()) return {};
        Callback done = std::move(it->second);
        calls_.erase(it);
        return done;
    }

private:
    std::unordered_map<int, Callback> calls_;
    int next_ = 1;
};

} // namespace glintara::web
