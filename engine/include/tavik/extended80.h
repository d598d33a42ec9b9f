// A value of the x87 80-bit double-extended format carried as its own bits,
// for machines whose long double cannot hold every such value (IBM
// double-double, or a long double that is double). All rounding happens in
// SoftArithmetic; this type only stores, compares and converts exactly.
//
// It takes integers and doubles implicitly, since both convert exactly, as
// they do to an x87 long double. A long double converts only explicitly: it
// may be no 80-bit value, and is then rounded to the nearest one.
#pragma once

#include <bit>
#include <compare>
#include <concepts>
#include <cstdint>
#include <utility>

namespace tavik {

class Extended80 {
public:
    static constexpr uint16_t kSign = 0x8000;
    static constexpr uint16_t kExponentMask = 0x7fff;
    static constexpr int kBias = 16383;
    static constexpr uint64_t kIntegerBit = uint64_t{1} << 63;

    constexpr Extended80() = default;

    template <std::integral T>
    requires(!std::same_as<T, bool>) constexpr Extended80(
        T v) { // NOLINT: exact, like an integer to long double
        const bool negative = v < 0;
        const uint64_t m = negative ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
        *this = Scaled(negative, m, 0);
    }

    template <std::same_as<double> T>
    constexpr Extended80(T v) { // NOLINT: exact, like a double to long double
        const uint64_t bits = std::bit_cast<uint64_t>(v);
        const bool negative = (bits >> 63) != 0;
        const int exponent = static_cast<int>(bits >> 52 & 0x7ff);
        const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
        if (exponent == 0x7ff) {
            *this = FromBits(static_cast<uint16_t>((negative ? kSign : 0) | kExponentMask),
                             kIntegerBit | fraction << 11);
        } else if (exponent == 0) {
            *this = Scaled(negative, fraction, -1074);
        } else {
            *this = Scaled(negative, fraction | uint64_t{1} << 52, exponent - 1075);
        }
    }

    // The nearest 80-bit value, ties to even; beyond the range an infinity.
    explicit Extended80(long double v);
    // The nearest long double or double, as the x87 unit converts.
    explicit operator long double() const;
    explicit operator double() const;

    // top: the sign bit and the 15-bit biased exponent; significand with its
    // integer bit, which is clear in a denormal and in zero.
    static constexpr Extended80 FromBits(uint16_t top, uint64_t significand) {
        Extended80 x;
        x.top_ = top;
        x.significand_ = significand;
        return x;
    }
    constexpr uint16_t top() const { return top_; }
    constexpr uint64_t significand() const { return significand_; }

    constexpr bool IsNan() const {
        return (top_ & kExponentMask) == kExponentMask && (significand_ << 1) != 0;
    }
    constexpr bool IsInf() const {
        return (top_ & kExponentMask) == kExponentMask && (significand_ << 1) == 0;
    }
    constexpr bool SignBit() const { return (top_ & kSign) != 0; }

    constexpr Extended80 operator-() const {
        return FromBits(static_cast<uint16_t>(top_ ^ kSign), significand_);
    }

    friend constexpr std::partial_ordering operator<=>(Extended80 a, Extended80 b) {
        if (a.IsNan() || b.IsNan()) {
            return std::partial_ordering::unordered;
        }
        if (a.IsZero() && b.IsZero()) {
            return std::partial_ordering::equivalent;
        }
        const bool na = a.SignBit() && !a.IsZero();
        const bool nb = b.SignBit() && !b.IsZero();
        if (na != nb) {
            return na ? std::partial_ordering::less : std::partial_ordering::greater;
        }
        // Exponent, then significand, orders the magnitudes: a denormal has
        // exponent 0 and no integer bit, every normal a larger exponent.
        const auto ka = std::pair{a.top_ & kExponentMask, a.significand_};
        const auto kb = std::pair{b.top_ & kExponentMask, b.significand_};
        const std::partial_ordering magnitude = ka <=> kb;
        return na ? 0 <=> magnitude : magnitude;
    }
    friend constexpr bool operator==(Extended80 a, Extended80 b) { return (a <=> b) == 0; }

private:
    constexpr bool IsZero() const { return (top_ & kExponentMask) == 0 && significand_ == 0; }

    // m x 2^e, exact: m has at most 64 bits and e keeps the result normal.
    static constexpr Extended80 Scaled(bool negative, uint64_t m, int e) {
        const uint16_t sign = negative ? kSign : 0;
        if (m == 0) {
            return FromBits(sign, 0);
        }
        const int shift = std::countl_zero(m);
        return FromBits(static_cast<uint16_t>(sign | (kBias + 63 - shift + e)), m << shift);
    }

    uint64_t significand_ = 0;
    uint16_t top_ = 0;
};

} // namespace tavik
