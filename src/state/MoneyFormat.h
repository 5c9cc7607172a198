// The two money texts of the game: the coin counter's (up to "Q") and the shorter
// one for stand prices, card prices and the offline reward (up to "T"). Both write
// the quotient with the current culture's "0.0" pattern and the suffix after it.
#pragma once

#include <cstdint>
#include <string>

namespace sk {

// Coin counter: plain up to 999, then k, M, B, T, Q; "Too large" from 10^18 on.
std::string FormatCoinCounter(int64_t number);
// Stand prices: plain up to 999, then k, M, B, T; "Too large" from 10^15 on.
std::string FormatStandPrice(int64_t number);

}  // namespace sk
