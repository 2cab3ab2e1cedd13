#pragma once
#include <cctype>
#include <string>
#include <string_view>

/// A test-name form of a case's description: "a saved position beyond the queue" → "ASavedPositionBeyondTheQueue".
inline std::string CaseName(std::string_view description) {
    std::string name;
    bool upper = true;
    for (const char c : description) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            upper = true;
            continue;
        }
        name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        upper = false;
    }
    return name;
}

/// Names each case of a parameterised suite by its `name` field.
struct NamedCase {
    template <class Info>
    std::string operator()(const Info& info) const {
        return CaseName(info.param.name);
    }
};
