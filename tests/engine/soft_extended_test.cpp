// The MPFR arithmetic against the x87 unit on seeded random operands: every
// sum, difference, product, quotient and text conversion must give the same
// 80 bits, or the same error. Operands cover denormals, both ends of the
// range, signed zeros, short significands whose products and sums fall on
// ties, and pairs that overflow. TAVIK_SOAK_FACTOR multiplies the counts.
#include "tavik/erlang.h"
#include "tavik/extended_text.h"
#include "tavik/soft_erlang.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iomanip>
#include <optional>
#include <random>
#include <sstream>
#include <string>

namespace {

// The x87 unit's values. The MPFR side takes them in the engine's carrier,
// Extended80 where TAVIK_EXTENDED_CLASS is on; both ways are exact.
using Extended = long double;
using Carrier = tavik::Extended;

Carrier Carry(Extended x) {
    return static_cast<Carrier>(x);
}

template <Carrier (*Op)(Carrier, Carrier)> Extended Soft(Extended a, Extended b) {
    return static_cast<Extended>(Op(Carry(a), Carry(b)));
}

std::optional<Extended> SoftParse(const std::string& text) {
    const std::optional<Carrier> v = tavik::SoftText::Parse(text);
    return v ? std::optional(static_cast<Extended>(*v)) : std::nullopt;
}

int Factor() {
    const char* f = std::getenv("TAVIK_SOAK_FACTOR");
    return f != nullptr && std::atoi(f) > 0 ? std::atoi(f) : 1;
}

Extended FromBits(uint64_t significand, int exponent, bool negative) {
    unsigned char bytes[sizeof(Extended)] = {};
    const uint16_t top = static_cast<uint16_t>((negative ? 0x8000 : 0) | (exponent & 0x7fff));
    std::memcpy(bytes, &significand, 8);
    std::memcpy(bytes + 8, &top, 2);
    Extended x;
    std::memcpy(&x, bytes, sizeof x);
    return x;
}

std::string Bits(Extended x) {
    unsigned char bytes[sizeof(Extended)];
    std::memcpy(bytes, &x, sizeof bytes);
    std::ostringstream out;
    out << std::hex << std::setfill('0');
    for (int i = 9; i >= 0; --i) {
        out << std::setw(2) << int{bytes[i]} << (i == 8 ? ":" : "");
    }
    return out.str();
}

// The 80 bits of a value, or the kind of error computing it raised: compared
// raw, and spelt out only when two differ.
struct Outcome {
    unsigned char bytes[10] = {};
    std::string error;

    bool operator==(const Outcome&) const = default;
    std::string Text() const {
        if (!error.empty()) {
            return error;
        }
        Extended x = 0;
        std::memcpy(&x, bytes, sizeof bytes);
        return Bits(x);
    }
};

template <class F> Outcome Compute(F f) {
    Outcome o;
    try {
        const Extended x = f();
        std::memcpy(o.bytes, &x, sizeof o.bytes);
    } catch (const tavik::EOverflow&) {
        o.error = "EOverflow";
    } catch (const tavik::EZeroDivide&) {
        o.error = "EZeroDivide";
    } catch (const tavik::EInvalidOp&) {
        o.error = "EInvalidOp";
    } catch (const tavik::EIntOverflow&) {
        o.error = "EIntOverflow";
    } catch (const tavik::ENoConvergence&) {
        o.error = "ENoConvergence";
    }
    return o;
}

class Operands {
public:
    explicit Operands(unsigned seed) : rng_(seed) {}

    Extended Any() {
        const bool negative = Pick(2) == 1;
        const uint64_t m = rng_() | uint64_t{1} << 63;
        switch (Pick(9)) {
        case 0: // a denormal, or the smallest normal's neighbours
            return FromBits(rng_() >> (1 + Pick(63)), 0, negative);
        case 1:
            return FromBits(m, 0x7ffe - Pick(80), negative);
        case 2:
            return FromBits(m, 1 + Pick(80), negative);
        case 3:
            return negative ? -0.0L : 0.0L;
        case 4:
            return static_cast<Extended>(Pick(2001) - 1000);
        case 5: // few significant bits: exact sums, products on ties
            return FromBits((rng_() | 1) << (31 + Pick(3)) | uint64_t{1} << 63,
                            16383 + Pick(129) - 64, negative);
        case 6:
            return FromBits(m, 16383 + Pick(129) - 64, negative);
        default:
            return FromBits(m, 1 + Pick(0x7ffe), negative);
        }
    }

    // A second operand near the first in magnitude, or a half unit of its
    // last place: cancellation and ties of sums. Always finite.
    Extended Partner(Extended a) {
        const Extended b = Near(a);
        return std::isfinite(b) ? b : Any();
    }

    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    std::mt19937_64& rng() { return rng_; }

private:
    Extended Near(Extended a) {
        switch (Pick(5)) {
        case 0:
            return Any();
        case 1:
            return std::ldexp(a, Pick(130) - 65) * (Pick(2) ? -1 : 1);
        case 2: {
            int e = 0;
            std::frexp(a, &e);
            return std::ldexp(Pick(2) ? 1.0L : -1.0L, e - 65 + Pick(3) - 1);
        }
        default:
            return -a + std::ldexp(a, -Pick(70));
        case 4: // near the top, of the same sign: sums that overflow
            return FromBits(rng_() | uint64_t{1} << 63, 0x7ffe - Pick(2), std::signbit(a));
        }
    }

    std::mt19937_64 rng_;
};

struct Operation {
    const char* label;
    const char* name;
    Extended (*hardware)(Extended, Extended);
    Extended (*soft)(Extended, Extended);
};

void PrintTo(const Operation& op, std::ostream* out) {
    *out << op.name;
}

const Operation kOperations[] = {
    {"Add", "+", tavik::HardwareArithmetic::Add, Soft<tavik::SoftArithmetic::Add>},
    {"Sub", "-", tavik::HardwareArithmetic::Sub, Soft<tavik::SoftArithmetic::Sub>},
    {"Mul", "*", tavik::HardwareArithmetic::Mul, Soft<tavik::SoftArithmetic::Mul>},
    {"Div", "/", tavik::HardwareArithmetic::Div, Soft<tavik::SoftArithmetic::Div>},
};

class SoftArithmeticTest : public testing::TestWithParam<Operation> {
protected:
    void SetUp() override { tavik::InitFloatingPoint(); }
};

TEST_P(SoftArithmeticTest, SameBitsAsTheHardware) {
    const Operation& op = GetParam();
    Operands in(20261216 + static_cast<unsigned>(op.name[0]));
    const int count = 1000000 * Factor();
    int errors = 0;
    for (int i = 0; i < count; ++i) {
        const Extended a = in.Any();
        const Extended b = in.Partner(a);
        const Outcome hard = Compute([&] { return op.hardware(a, b); });
        const Outcome soft = Compute([&] { return op.soft(a, b); });
        errors += !hard.error.empty();
        if (!(hard == soft)) {
            FAIL() << Bits(a) << ' ' << op.name << ' ' << Bits(b) << ": x87 " << hard.Text()
                   << ", MPFR " << soft.Text();
        }
    }
    // Each operation met its errors too, not only finite results.
    EXPECT_GT(errors, count / 5000);
}

INSTANTIATE_TEST_SUITE_P(Operations, SoftArithmeticTest, testing::ValuesIn(kOperations),
                         [](const auto& info) { return std::string(info.param.label); });

// Decimal digits times a small factor, in place.
void Times(std::string& digits, uint64_t factor) {
    uint64_t carry = 0;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        const uint64_t v = static_cast<uint64_t>(*it - '0') * factor + carry;
        *it = static_cast<char>('0' + v % 10);
        carry = v / 10;
    }
    while (carry > 0) {
        digits.insert(digits.begin(), static_cast<char>('0' + carry % 10));
        carry /= 10;
    }
}

// The exact decimal text of (2m + 1) x 2^(e - 1), halfway between m x 2^e and
// its neighbour; "below" and "above" move it off the tie by a hair.
std::string Halfway(uint64_t m, int e, int nudge) {
    std::string digits = std::to_string(m);
    Times(digits, 2);
    digits.back() = static_cast<char>(digits.back() + 1); // even, so no carry
    int shift = e - 1;
    int scale = 0; // the text is digits x 10^-scale
    for (; shift > 0; --shift) {
        Times(digits, 2);
    }
    for (; shift < -12; shift += 13) {
        Times(digits, 1220703125); // 5^13
        scale += 13;
    }
    for (; shift < 0; ++shift) {
        Times(digits, 5);
        ++scale;
    }
    if (nudge > 0) {
        digits += '1';
        ++scale;
    } else if (nudge < 0) {
        // ...5 or an even last digit; either way one less, then nines.
        digits.back() = static_cast<char>(digits.back() - 1);
        digits += "99999";
        scale += 5;
    }
    return digits + ".0e-" + std::to_string(scale);
}

std::string ParseOutcome(const std::optional<Extended>& v) {
    return v ? Bits(*v) : "none";
}

void ExpectSameParse(const std::string& text) {
    const std::string hard = ParseOutcome(tavik::HardwareText::Parse(text));
    const std::string soft = ParseOutcome(SoftParse(text));
    ASSERT_EQ(hard, soft) << text;
}

TEST(SoftText, ParsesRandomTextsAsTheHardware) {
    Operands in(4932);
    const int count = 30000 * Factor();
    for (int i = 0; i < count; ++i) {
        std::string text = in.Pick(2) ? "-" : "";
        const int whole = in.Pick(22);
        for (int k = 0; k < whole || k == 0; ++k) {
            text += static_cast<char>('0' + in.Pick(10));
        }
        text += '.';
        const int fraction = in.Pick(4) == 0 ? 40 + in.Pick(40) : in.Pick(22);
        for (int k = 0; k < fraction || k == 0; ++k) {
            text += static_cast<char>('0' + in.Pick(10));
        }
        // Exponents across the whole range, and around its two ends.
        const int e = in.Pick(3) == 0 ? in.Pick(2) ? 4920 + in.Pick(30) : -4980 + in.Pick(60)
                                      : in.Pick(9900) - 4950;
        text += 'e';
        text += std::to_string(e);
        ExpectSameParse(text);
    }
}

TEST(SoftText, ParsesTiesAndTheirNeighboursAsTheHardware) {
    Operands in(1755);
    const int count = 5000 * Factor();
    for (int i = 0; i < count; ++i) {
        const uint64_t m = in.rng()() | uint64_t{1} << 63;
        const int e = in.Pick(260) - 200; // 2^-200 .. 2^60 times m
        ExpectSameParse(Halfway(m, e, in.Pick(3) - 1));
    }
    // Halfway between denormals, and between the largest value and 2^16384.
    for (uint64_t k : {0u, 1u, 2u, 3u, 12345u}) {
        for (int nudge = -1; nudge <= 1; ++nudge) {
            ExpectSameParse(Halfway(k, -16445, nudge));
        }
    }
    for (int nudge = -1; nudge <= 1; ++nudge) {
        ExpectSameParse(Halfway(~uint64_t{0}, 16384 - 64, nudge));
    }
}

TEST(SoftText, WritesDigitsAsTheHardware) {
    Operands in(18);
    const int count = 20000 * Factor();
    for (int i = 0; i < count; ++i) {
        Extended v = in.Any();
        if (in.Pick(4) == 0) {
            // n + 1/2 with as many digits as asked for: a decimal tie.
            v = static_cast<Extended>(in.rng()() >> (4 + in.Pick(60))) + 0.5L;
        }
        if (v == 0) {
            continue;
        }
        const int count = in.Pick(3) == 0 ? 18 : 1 + in.Pick(21);
        const tavik::DecimalDigits hard = tavik::HardwareText::Significant(v, count);
        const tavik::DecimalDigits soft = tavik::SoftText::Significant(Carry(v), count);
        ASSERT_EQ(hard.digits + 'e' + std::to_string(hard.exponent),
                  soft.digits + 'e' + std::to_string(soft.exponent))
            << Bits(v) << " to " << count << " digits";
        const int precision = 1 + in.Pick(21);
        ASSERT_EQ(tavik::HardwareText::General(v, precision),
                  tavik::SoftText::General(Carry(v), precision))
            << Bits(v) << " at precision " << precision;
    }
}

TEST(SoftText, WritesZerosAndLimitsAsTheHardware) {
    const Extended cases[] = {0.0L,
                              -0.0L,
                              1e-5L,
                              1e-4L,
                              123456.0L,
                              1e21L,
                              9.9999999e20L,
                              0.5L,
                              -0.00012345L,
                              std::numeric_limits<Extended>::max(),
                              std::numeric_limits<Extended>::denorm_min()};
    for (const Extended v : cases) {
        for (int precision = 1; precision <= 21; ++precision) {
            EXPECT_EQ(tavik::HardwareText::General(v, precision),
                      tavik::SoftText::General(Carry(v), precision))
                << Bits(v) << " at precision " << precision;
        }
    }
}

// The calculator's searches on both arithmetics, over the channel counts
// and losses of the window and past the ends where they overflow.
TEST(SoftEngine, SearchesGiveTheSameFiguresAsTheHardware) {
#if defined(TAVIK_EXTENDED_CLASS)
    GTEST_SKIP()
        << "the engine is MPFR's here; EngineAgainstReference compares it with the x87 unit";
#else
    tavik::InitFloatingPoint();
    const Extended losses[] = {0.05L, 0.01L, 0.5L, 0.2L, 0.001L, -0.1L, 0.0L, 1e-4933L};
    for (int32_t n = -3; n <= 1560; n += n < 20 ? 1 : 37) {
        for (const Extended loss : losses) {
            const Outcome hard = Compute([&] { return tavik::FindOfferedTraffic(n, loss); });
            const Outcome soft = Compute([&] { return tavik::soft::FindOfferedTraffic(n, loss); });
            ASSERT_EQ(hard, soft) << n << " channels at " << static_cast<double>(loss) << ": x87 "
                                  << hard.Text() << ", MPFR " << soft.Text();
        }
    }
    const Extended traffics[] = {0.0L, 0.5L, 10.0L, 10.6320L, 99.9L, 700.25L, 1400.0L, -1.0L};
    for (const Extended a : traffics) {
        for (const Extended loss : losses) {
            const Outcome hard =
                Compute([&] { return static_cast<Extended>(tavik::FindChannelCount(a, loss)); });
            const Outcome soft = Compute(
                [&] { return static_cast<Extended>(tavik::soft::FindChannelCount(a, loss)); });
            ASSERT_EQ(hard, soft) << static_cast<double>(a) << " E at " << static_cast<double>(loss)
                                  << ": x87 " << hard.Text() << ", MPFR " << soft.Text();
        }
    }
#endif
}

} // namespace
