#pragma once
// The parts of C++20's library that the game uses and emscripten 3.1.6's libc++ 13 lacks: the range forms of a few
// algorithms and from_chars and to_chars for floating-point numbers. Included into every web translation unit before anything.
#ifdef __cplusplus
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <utility>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000
namespace std::ranges {

template <class Range, class T>
auto find(Range&& range, const T& value) {
    return std::find(std::begin(range), std::end(range), value);
}
template <class Range, class Predicate>
auto find_if(Range&& range, Predicate predicate) {
    return std::find_if(std::begin(range), std::end(range), std::move(predicate));
}
template <class Range, class T>
auto count(Range&& range, const T& value) {
    return std::count(std::begin(range), std::end(range), value);
}
template <class Range, class Predicate>
auto count_if(Range&& range, Predicate predicate) {
    return std::count_if(std::begin(range), std::end(range), std::move(predicate));
}
template <class Range, class Predicate>
bool any_of(Range&& range, Predicate predicate) {
    return std::any_of(std::begin(range), std::end(range), std::move(predicate));
}
template <class Range, class Predicate>
bool all_of(Range&& range, Predicate predicate) {
    return std::all_of(std::begin(range), std::end(range), std::move(predicate));
}

}  // namespace std::ranges

namespace std {

namespace sandscan_compat {
// from_chars's rules on top of strtod (the C locale, as always in a browser): no leading space or plus sign.
template <class Number, class Convert>
from_chars_result FromChars(const char* first, const char* last, Number& value, Convert convert) {
    const std::string text(first, last);
    if (text.empty() || text[0] == ' ' || text[0] == '\t' || text[0] == '\n' || text[0] == '+') return {first, errc::invalid_argument};
    char* end = nullptr;
    errno = 0;
    const Number parsed = convert(text.c_str(), &end);
    if (end == text.c_str()) return {first, errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, errc::result_out_of_range};
    value = parsed;
    return {stop, errc()};
}
}  // namespace sandscan_compat

/// The shortest text that reads back as `value`, as to_chars writes it for plain numbers.
inline to_chars_result to_chars(char* first, char* last, double value) {
    char text[32];
    int length = 0;
    for (int precision = 1; precision <= 17; ++precision) {
        length = std::snprintf(text, sizeof text, "%.*g", precision, value);
        if (std::strtod(text, nullptr) == value) break;
    }
    if (length < 0 || length > last - first) return {last, errc::value_too_large};
    return {std::copy(text, text + length, first), errc()};
}

inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return sandscan_compat::FromChars(first, last, value, [](const char* s, char** e) { return std::strtof(s, e); });
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return sandscan_compat::FromChars(first, last, value, [](const char* s, char** e) { return std::strtod(s, e); });
}

}  // namespace std
#endif
#endif
