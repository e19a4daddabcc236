#include "common/number_rules.h"

namespace {

// Doubles at or beyond 2^52 in size hold no fraction. The player avoids the maths library's
// general routines, which cost it more bytes than these few lines.
constexpr double kWholeFrom = 4503599627370496.0;

// 10 to the power |exponent|, by squaring: exact up to 10^22, as a decimal scale must be.
double PowerOfTen(int exponent) {
    unsigned remaining =
        exponent < 0 ? 0u - static_cast<unsigned>(exponent) : static_cast<unsigned>(exponent);
    double result = 1, square = 10;
    for (; remaining; remaining >>= 1, square *= square)
        if (remaining & 1) result *= square;
    return result;
}

bool IsSkipped(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Walks the text past the characters the rule skips.
struct Cursor {
    std::string_view text;
    std::size_t at = 0;

    char Peek() {
        while (at < text.size() && IsSkipped(text[at])) ++at;
        return at < text.size() ? text[at] : '\0';
    }
    void Next() { ++at; }
};

}  // namespace

double TextToNumber(std::string_view text) {
    Cursor cursor{text};
    bool negative = false;
    if (cursor.Peek() == '+' || cursor.Peek() == '-') {
        negative = cursor.Peek() == '-';
        cursor.Next();
    }
    double mantissa = 0;
    int scale = 0;  // power of ten applied by digits after the period
    bool anyDigit = false;
    bool seenPoint = false;
    for (char c = cursor.Peek(); IsDigit(c) || (c == '.' && !seenPoint); c = cursor.Peek()) {
        if (c == '.') {
            seenPoint = true;
        } else {
            mantissa = mantissa * 10 + (c - '0');
            anyDigit = true;
            if (seenPoint) --scale;
        }
        cursor.Next();
    }
    if (!anyDigit) return 0;

    char e = cursor.Peek();
    if (e == 'e' || e == 'E') {
        Cursor exponentStart = cursor;
        cursor.Next();
        bool exponentNegative = false;
        if (cursor.Peek() == '+' || cursor.Peek() == '-') {
            exponentNegative = cursor.Peek() == '-';
            cursor.Next();
        }
        if (IsDigit(cursor.Peek())) {
            int exponent = 0;
            for (char c = cursor.Peek(); IsDigit(c); c = cursor.Peek()) {
                if (exponent < 100000) exponent = exponent * 10 + (c - '0');
                cursor.Next();
            }
            scale += exponentNegative ? -exponent : exponent;
        } else {
            cursor = exponentStart;  // "5e" or "5e+" keeps 5
        }
    }
    // Dividing by an exact power of ten rounds once, where multiplying by its inexact
    // reciprocal would round twice.
    double value = scale < 0 ? mantissa / PowerOfTen(scale) : mantissa * PowerOfTen(scale);
    return negative ? -value : value;
}

double RoundHalfEven(double value) {
    if (!(value > -kWholeFrom && value < kWholeFrom)) return value;  // whole, infinite or NaN
    auto whole = static_cast<std::int64_t>(value);                   // towards zero
    if (static_cast<double>(whole) > value) --whole;                 // towards minus infinity
    double lower = static_cast<double>(whole);
    double fraction = value - lower;
    if (fraction > 0.5) return lower + 1;
    if (fraction < 0.5) return lower;
    return whole % 2 == 0 ? lower : lower + 1;
}

bool RoundToInt32(double value, std::int32_t& out) {
    double rounded = RoundHalfEven(value);
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) return false;
    out = static_cast<std::int32_t>(rounded);
    return true;
}

bool RoundToInt16(double value, std::int16_t& out) {
    double rounded = RoundHalfEven(value);
    if (!(rounded >= -32768.0 && rounded <= 32767.0)) return false;
    out = static_cast<std::int16_t>(rounded);
    return true;
}

bool Narrow16(std::int32_t value, std::int16_t& out) {
    if (value < -32768 || value > 32767) return false;
    out = static_cast<std::int16_t>(value);
    return true;
}

bool CheckedAdd16(std::int32_t a, std::int32_t b, std::int16_t& out) {
    return Narrow16(a + b, out);
}
