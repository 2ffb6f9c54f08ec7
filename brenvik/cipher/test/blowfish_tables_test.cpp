// The initial P-array and S-boxes against the hexadecimal digits of pi, computed here with
// Machin's formula pi = 16 atan(1/5) - 4 atan(1/239) in fixed point (32-bit limbs, most
// significant first, limb 0 the integer part).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "blowfish_tables.h"

namespace {

using Limbs = std::vector<std::uint32_t>;

// Recomputes pi in fixed point and compares its fraction, 32 bits at a time, with the P-array and
// then the S-boxes. ArcTangentOfInverse builds each arctangent from DivideSmall and AddTo, and the
// test combines two of them into pi. Limb 0 must come out as 3, and the table words follow from
// limb 1 without a gap. DivideSmall is long division from the most significant limb down: {16, 0}
// by 5 gives 3 with remainder 1, then 0x33333333.
void DivideSmall(Limbs& value, std::uint32_t divisor)
{
    std::uint64_t remainder = 0;
    for (std::uint32_t& limb : value) {
        const std::uint64_t current = (remainder << 32) | limb;
        limb = static_cast<std::uint32_t>(current / divisor);
        remainder = current % divisor;
    }
}

void AddTo(Limbs& total, const Limbs& term, bool subtract)
{
    std::int64_t carry = 0;
    // Runs from the least significant limb up so that the carry or borrow reaches the next higher
    // limb. A sum lies between -2^32 and 2^33 - 1, so one correction by 2^32 brings it back into
    // range.
    for (std::size_t i = total.size(); i-- > 0;) {
        std::int64_t sum = static_cast<std::int64_t>(total[i]) + carry +
                           (subtract ? -static_cast<std::int64_t>(term[i]) : term[i]);
        carry = 0;
        if (sum < 0) {
            sum += std::int64_t{1} << 32;
            carry = -1;
        } else if (sum >= (std::int64_t{1} << 32)) {
            sum -= std::int64_t{1} << 32;
            carry = 1;
        }
        total[i] = static_cast<std::uint32_t>(sum);
    }
}

bool IsZero(const Limbs& value)
{
    for (std::uint32_t limb : value) {
        if (limb != 0) {
            return false;
        }
    }
    return true;
}

// atan(1/x) * multiplier, as the series sum of (-1)^k / ((2k + 1) x^(2k + 1)).
Limbs ArcTangentOfInverse(std::uint32_t x, std::uint32_t multiplier, std::size_t limbs)
{
    Limbs power(limbs, 0);
    power[0] = multiplier;
    DivideSmall(power, x);
    Limbs total = power;
    for (std::uint32_t k = 1;; ++k) {
        // Keeps multiplier / x^(2k + 1) without the odd divisor, which goes into a copy, because
        // the next power must start from the undivided value. For 239 the divisor is 57121, well
        // within 32 bits.
        DivideSmall(power, x * x);
        if (IsZero(power)) {
            break;
        }
        Limbs term = power;
        DivideSmall(term, 2 * k + 1);
        AddTo(total, term, k % 2 == 1);
    }
    return total;
}

TEST(BlowfishTables, AreTheFractionalHexDigitsOfPi)
{
    const std::size_t words =
        brenvik::kBlowfishPWords + brenvik::kBlowfishSBoxes * brenvik::kBlowfishSBoxWords;
    // Every division rounds down, so errors gather in the lowest limbs. The series for 1/5 runs to
    // roughly 7200 terms, whose combined error stays far below the 96 bits of these three limbs.
    const std::size_t guard = 3;
    Limbs pi = ArcTangentOfInverse(5, 16, 1 + words + guard);
    AddTo(pi, ArcTangentOfInverse(239, 4, 1 + words + guard), true);
    ASSERT_EQ(pi[0], 3u);

    for (std::size_t i = 0; i < brenvik::kBlowfishPWords; ++i) {
        ASSERT_EQ(brenvik::kBlowfishInitialP[i], pi[1 + i]) << "P[" << i << "]";
    }
    for (std::size_t box = 0; box < brenvik::kBlowfishSBoxes; ++box) {
        for (std::size_t i = 0; i < brenvik::kBlowfishSBoxWords; ++i) {
            const std::size_t digitWord =
                1 + brenvik::kBlowfishPWords + box * brenvik::kBlowfishSBoxWords + i;
            ASSERT_EQ(brenvik::kBlowfishInitialS[box][i], pi[digitWord])
                << "S" << box << "[" << i << "]";
        }
    }
}

}  // namespace
