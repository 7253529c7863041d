// The season file, as stored or as the service sends it: the file chosen is always valid, and a
// valid file written out and read again is the same file.
#include <cstdlib>

#include "meta/season_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    using nlohmann::json;
    const std::string text(reinterpret_cast<const char *>(data), size);
    const nimbra::SeasonFile chosen = nimbra::chooseSeasonFile(text);
    if (!nimbra::isValidSeasonFile(nimbra::seasonFileJson(chosen))) std::abort();

    const json value = json::parse(text, nullptr, false);
    if (value.is_discarded() || !nimbra::isValidSeasonFile(value)) return 0;
    const json written = nimbra::seasonFileJson(nimbra::seasonFileFromJson(value));
    if (!nimbra::isValidSeasonFile(written) || nimbra::seasonFileJson(nimbra::seasonFileFromJson(written)) != written)
        std::abort();
    return 0;
}
