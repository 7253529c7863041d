// minisign verification: a public key file, a signature file, the announced version and the
// signed file, each taken from the input. The files are handed over in base64, as the manifest
// carries them, so the input explores the files themselves; once more as they are, for the
// base64 reader. Random bytes never verify.
#include <cstdlib>

#include <fuzzer/FuzzedDataProvider.h>
#include <sodium.h>

#include "src/update/minisign.h"

namespace {

std::string toBase64(const std::string &bytes) {
    std::string out(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    out.pop_back(); // its terminating zero
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string key = input.ConsumeRandomLengthString();
    const std::string signature = input.ConsumeRandomLengthString();
    const std::string version = input.ConsumeRandomLengthString(32);
    const std::string file = input.ConsumeRemainingBytesAsString();
    glintara::update::verifySignature(file, toBase64(signature), toBase64(key), version);
    glintara::update::verifySignature(file, signature, key, version);
    return 0;
}
