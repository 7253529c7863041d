#pragma once
#include <string>

#include "meta/wallet_record.h"

namespace nimbra {

// What a sync reports, in one text: a wallet whose sig is unchanged has nothing new to send.
// Worn looks and the effect choice stay out, being per device.
std::string sig(const WalletRecord &wallet);

} // namespace nimbra
