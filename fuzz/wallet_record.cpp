// The meta layer's wallet: any stored text gives a record whose counts are exact in the page's
// numbers, and writing that record and reading it back gives the same text.
#include <cstdlib>

#include "meta/wallet_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const nimbra::WalletRecord wallet = nimbra::parseWallet({reinterpret_cast<const char *>(data), size});
    if (wallet.gems < -nimbra::kMaxCount || wallet.gems > nimbra::kMaxCount) std::abort();
    const std::string written = nimbra::walletText(wallet);
    if (nimbra::walletText(nimbra::parseWallet(written)) != written) std::abort();
    return 0;
}
