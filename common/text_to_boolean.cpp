#include "common/text_to_boolean.h"

#include "common/ascii_case.h"
#include "common/saver_settings.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool SameWord(std::string_view text, std::string_view word) {
    if (text.size() != word.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (AsciiLower(text[i]) != word[i]) return false;
    return true;
}

// Digits with at most one period, at least one digit; reports whether any digit is not 0.
// Returns how many characters it took, 0 when there is no such run.
std::size_t DigitRun(std::string_view text, bool allowPoint, bool& nonZero) {
    std::size_t at = 0;
    bool anyDigit = false;
    bool seenPoint = false;
    for (; at < text.size(); ++at) {
        char c = text[at];
        if (IsDigit(c)) {
            anyDigit = true;
            nonZero |= c != '0';
        } else if (c == '.' && allowPoint && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }
    return anyDigit ? at : 0;
}

std::size_t SignLength(std::string_view text) {
    return !text.empty() && (text.front() == '+' || text.front() == '-') ? 1 : 0;
}

// The whole text is one number: sign, digits with an optional period, optional exponent.
// A number is zero exactly when its digits before the exponent are all 0.
bool WholeNumber(std::string_view text, bool& nonZero) {
    text.remove_prefix(SignLength(text));
    std::size_t taken = DigitRun(text, true, nonZero);
    if (taken == 0) return false;
    text.remove_prefix(taken);
    if (text.empty()) return true;
    if (AsciiLower(text.front()) != 'e') return false;
    text.remove_prefix(1);
    text.remove_prefix(SignLength(text));
    bool exponentNonZero = false;
    taken = DigitRun(text, false, exponentNonZero);
    return taken != 0 && taken == text.size();
}

}  // namespace

bool TextToBoolean(std::string_view text, std::int16_t& value) {
    text = Trimmed(text);
    bool nonZero = false;
    if (WholeNumber(text, nonZero)) {
        value = nonZero ? kTrue : kFalse;
    } else if (SameWord(text, "true")) {
        value = kTrue;
    } else if (SameWord(text, "false")) {
        value = kFalse;
    } else {
        return false;
    }
    return true;
}
