#pragma once

#include <cctype>
#include <string>

// A parameterised case's name for test output: the words of a description joined in
// CamelCase ("a running riposte is touchable" -> "ARunningRiposteIsTouchable"); every
// character that a test name cannot hold ends a word.
inline std::string CaseName(const std::string& description) {
    std::string out;
    bool upper = true;
    for (char ch : description) {
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c)) {
            out += upper ? static_cast<char>(std::toupper(c)) : ch;
            upper = false;
        } else {
            upper = true;
        }
    }
    return out.empty() ? "Case" : out;
}

// For INSTANTIATE_TEST_SUITE_P: names each case by its `what` field.
struct NameByWhat {
    template <class Info> std::string operator()(const Info& info) const { return CaseName(info.param.what); }
};
