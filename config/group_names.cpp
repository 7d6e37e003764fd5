/*
 * Splits a file group's value into names at each comma.
 */
#include "config/group_names.h"

std::vector<std::string> SplitGroupNames(const std::string& value)
{
    std::vector<std::string> names(1);
    for (char c : value) {
        if (c != ',') {
            names.back() += c;
        } else if (names.size() == MaxGroupNames) {
            break;
        } else {
            names.emplace_back();
        }
    }
    return names;
}
