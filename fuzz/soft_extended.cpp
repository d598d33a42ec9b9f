// The MPFR arithmetic against the x87 unit on fuzzed bit patterns: each
// operation, text read and text written must give the same 80 bits, the
// same digits or the same error.
//
// Input: a selector byte, then either two 80-bit patterns (the four
// operations), one pattern and a digit count (the written texts), or bytes
// that spell a number as the field reader hands it on: sign, digits, point,
// digits, exponent.
#include "check.h"

#include "tavik/extended_text.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

namespace {

using tavik::Extended;

// Ten bytes as an 80-bit operand: infinities and NaNs are left out, an
// unnormal gets its integer bit and a pseudo-denormal the exponent it stands
// for, so that every pattern is a finite value the arithmetic can meet.
std::optional<Extended> Operand(const uint8_t* p) {
    uint64_t significand;
    uint16_t top;
    std::memcpy(&significand, p, 8);
    std::memcpy(&top, p + 8, 2);
    const uint64_t integer = uint64_t{1} << 63;
    if ((top & 0x7fff) == 0x7fff) {
        return std::nullopt;
    }
    if ((top & 0x7fff) != 0) {
        significand |= integer;
    } else if (significand & integer) {
        top |= 1;
    }
    unsigned char bytes[sizeof(Extended)] = {};
    std::memcpy(bytes, &significand, 8);
    std::memcpy(bytes + 8, &top, 2);
    Extended x;
    std::memcpy(&x, bytes, sizeof x);
    return x;
}

std::string Bits(Extended x) {
    unsigned char bytes[10];
    std::memcpy(bytes, &x, sizeof bytes);
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    for (int i = 9; i >= 0; --i) {
        out += kHex[bytes[i] >> 4];
        out += kHex[bytes[i] & 15];
    }
    return out;
}

template <class F> std::string Outcome(F f) {
    try {
        return Bits(f());
    } catch (const tavik::EOverflow&) {
        return "EOverflow";
    } catch (const tavik::EZeroDivide&) {
        return "EZeroDivide";
    } catch (const tavik::EInvalidOp&) {
        return "EInvalidOp";
    }
}

using Operation = Extended (*)(Extended, Extended);
const Operation kHardware[] = {tavik::HardwareArithmetic::Add, tavik::HardwareArithmetic::Sub,
                               tavik::HardwareArithmetic::Mul, tavik::HardwareArithmetic::Div};
const Operation kSoft[] = {tavik::SoftArithmetic::Add, tavik::SoftArithmetic::Sub,
                           tavik::SoftArithmetic::Mul, tavik::SoftArithmetic::Div};

void CheckOperation(int op, const uint8_t* data, size_t size) {
    if (size < 20) {
        return;
    }
    const std::optional<Extended> a = Operand(data);
    const std::optional<Extended> b = Operand(data + 10);
    if (!a || !b) {
        return;
    }
    const std::string hard = Outcome([&] { return kHardware[op](*a, *b); });
    const std::string soft = Outcome([&] { return kSoft[op](*a, *b); });
    FUZZ_CHECK(hard == soft, Bits(*a) + " op " + std::to_string(op) + " " + Bits(*b) + ": x87 " +
                                 hard + ", MPFR " + soft);
}

void CheckWritten(const uint8_t* data, size_t size) {
    if (size < 11) {
        return;
    }
    const std::optional<Extended> v = Operand(data);
    if (!v || *v == 0) {
        return;
    }
    const int count = 1 + data[10] % 21;
    const tavik::DecimalDigits hard = tavik::HardwareText::Significant(*v, count);
    const tavik::DecimalDigits soft = tavik::SoftText::Significant(*v, count);
    FUZZ_CHECK(hard.digits == soft.digits && hard.exponent == soft.exponent,
               Bits(*v) + ": x87 " + hard.digits + ", MPFR " + soft.digits);
    const std::string hardText = tavik::HardwareText::General(*v, count);
    const std::string softText = tavik::SoftText::General(*v, count);
    FUZZ_CHECK(hardText == softText, Bits(*v) + ": x87 " + hardText + ", MPFR " + softText);
}

// "[-]d+.d+[e[-]0d*]", as the field reader passes a number on: the first
// byte gives the signs, a byte of 250 or more ends a part, any other is the
// digit byte % 10. The exponent keeps four digits at most, as the reader's
// does.
std::string NumberText(const uint8_t* data, size_t size) {
    std::string parts[3];
    int part = 0;
    for (size_t i = 1; i < size && part < 3; ++i) {
        if (data[i] >= 250) {
            ++part;
        } else {
            parts[part] += static_cast<char>('0' + data[i] % 10);
        }
    }
    std::string text = size > 0 && (data[0] & 1) ? "-" : "";
    text += parts[0].empty() ? "0" : parts[0];
    text += '.';
    text += parts[1].empty() ? "0" : parts[1];
    if (part >= 2) {
        text += size > 0 && (data[0] & 2) ? "e-0" : "e0";
        text += parts[2].substr(0, 4);
    }
    return text;
}

void CheckRead(const uint8_t* data, size_t size) {
    const std::string text = NumberText(data, size);
    const std::optional<Extended> hard = tavik::HardwareText::Parse(text);
    const std::optional<Extended> soft = tavik::SoftText::Parse(text);
    FUZZ_CHECK(hard.has_value() == soft.has_value() && (!hard || Bits(*hard) == Bits(*soft)),
               text + ": x87 " + (hard ? Bits(*hard) : "none") + ", MPFR " +
                   (soft ? Bits(*soft) : "none"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    tavik::InitFloatingPoint();
    const int selector = data[0] % 6;
    if (selector < 4) {
        CheckOperation(selector, data + 1, size - 1);
    } else if (selector == 4) {
        CheckWritten(data + 1, size - 1);
    } else {
        CheckRead(data + 1, size - 1);
    }
    return 0;
}
