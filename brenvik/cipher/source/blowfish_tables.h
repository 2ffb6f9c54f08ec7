// The published initial state of Blowfish (see blowfish_tables.cpp).
#pragma once

#include <cstddef>
#include <cstdint>

namespace brenvik {

inline constexpr std::size_t kBlowfishRounds = 16;
inline constexpr std::size_t kBlowfishPWords = kBlowfishRounds + 2;
inline constexpr std::size_t kBlowfishSBoxes = 4;
inline constexpr std::size_t kBlowfishSBoxWords = 256;

extern const std::uint32_t kBlowfishInitialP[kBlowfishPWords];
extern const std::uint32_t kBlowfishInitialS[kBlowfishSBoxes][kBlowfishSBoxWords];

}  // namespace brenvik
