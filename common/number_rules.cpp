#include "common/number_rules.h"

#include <cmath>

namespace {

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
    double value = mantissa * std::pow(10.0, scale);
    return negative ? -value : value;
}

double RoundHalfEven(double value) {
    double lower = std::floor(value);
    double fraction = value - lower;
    if (fraction > 0.5) return lower + 1;
    if (fraction < 0.5) return lower;
    return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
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
