/*
 * Decodes a UTF-16 byte stream into UTF-8 on demand, as a std::streambuf that refills its get area
 * from an underlying buffer. Each underflow reads a block of bytes and pairs them into 16-bit
 * units in the chosen byte order. Unit joins surrogate pairs, and AppendUtf8 encodes each code
 * point into text_. An odd trailing byte and a pending high surrogate both carry over between
 * reads, so a character split across blocks still decodes whole.
 */
#include "utf16_input.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tavik::planning::detail {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The encoded length follows the code point's range; for example, U+00E9 becomes 0xC3 0xA9.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

class Utf16Buffer : public std::streambuf {
public:
    Utf16Buffer(std::streambuf& from, bool bigEndian) : from_(from), bigEndian_(bigEndian) {}

protected:
    int_type underflow() override {
        text_.clear();
        // A read may yield only one byte or a lone high surrogate, which produces no text, so the
        // loop reads again rather than report the end of the stream.
        while (text_.empty()) {
            const std::streamsize n = from_.sgetn(
                bytes_.data() + carry_, static_cast<std::streamsize>(bytes_.size() - carry_));
            const std::size_t have = carry_ + static_cast<std::size_t>(n > 0 ? n : 0);
            if (n <= 0) {
                Finish(have);
                break;
            }
            std::size_t at = 0;
            for (; at + 1 < have; at += 2) {
                Unit(bigEndian_ ? static_cast<char16_t>(Byte(at) << 8 | Byte(at + 1))
                                : static_cast<char16_t>(Byte(at + 1) << 8 | Byte(at)));
            }
            carry_ = have - at; // an odd byte waits for its pair
            if (carry_) {
                // The odd byte moves to the front so that the next sgetn appends its partner right
                // after it.
                bytes_[0] = bytes_[at];
            }
        }
        if (text_.empty()) {
            return traits_type::eof();
        }
        // The get area points into text_, which stays valid until the next underflow clears it.
        setg(text_.data(), text_.data(), text_.data() + text_.size());
        return traits_type::to_int_type(text_[0]);
    }

private:
    unsigned Byte(std::size_t i) const { return static_cast<unsigned char>(bytes_[i]); }

    void Unit(char16_t u) {
        if (high_) {
            if (u >= 0xDC00 && u <= 0xDFFF) {
                // For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                AppendUtf8(text_, 0x10000 + ((char32_t{high_} - 0xD800) << 10) + (u - 0xDC00));
                high_ = 0;
                return;
            }
            // A high surrogate without a low one becomes U+FFFD, and u is then decoded on its own.
            AppendUtf8(text_, kReplacement);
            high_ = 0;
        }
        if (u >= 0xD800 && u <= 0xDBFF) {
            high_ = u;
        } else {
            AppendUtf8(text_, u >= 0xDC00 && u <= 0xDFFF ? kReplacement : char32_t{u});
        }
    }

    // The end of the bytes: what is left of a pair is no character.
    void Finish(std::size_t have) {
        // Here have is only the carried odd byte, 0 or 1; a leftover surrogate and an odd byte
        // together still yield a single U+FFFD.
        if (high_ || have > 0) {
            AppendUtf8(text_, kReplacement);
        }
        high_ = 0;
        carry_ = 0;
    }

    std::streambuf& from_;
    bool bigEndian_;
    std::vector<char> bytes_ = std::vector<char>(1 << 15);
    std::size_t carry_ = 0;
    char16_t high_ = 0; // a high surrogate waiting for its low one
    std::string text_;
};

} // namespace

std::unique_ptr<std::streambuf> Utf16AsUtf8(std::streambuf& from, bool bigEndian) {
    return std::make_unique<Utf16Buffer>(from, bigEndian);
}

} // namespace tavik::planning::detail
