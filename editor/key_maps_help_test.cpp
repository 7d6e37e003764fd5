// The key tables of the help topic "Tastatur" and the editor's key maps name the same keys:
// every entry of every map is listed, and every key listed is an entry of a map, so that
// neither can change without the other.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "editor/key_maps.h"
#include "framework/core/keys.h"

namespace {

// A key as the maps see it: the map it is looked up in and its key code there.
struct TMapKey {
    int Map;
    uint16_t Key;
    bool operator<(const TMapKey& o) const { return std::pair(Map, Key) < std::pair(o.Map, o.Key); }
};

// The names the help gives the keys that are not a Ctrl letter (UTF-8, as the source is).
const std::map<std::string, uint16_t> kNamedKeys = {
    {"Pfeil links", kbLeft},   {"Pfeil rechts", kbRight},    {"Pfeil hoch", kbUp},
    {"Pfeil runter", kbDown},  {"Strg-Links", kbCtrlLeft},   {"Strg-Rechts", kbCtrlRight},
    {"Pos1", kbHome},          {"Ende", kbEnd},              {"Strg-Pos1", kbCtrlHome},
    {"Strg-Ende", kbCtrlEnd},  {"Bild auf", kbPgUp},         {"Bild ab", kbPgDn},
    {"Strg-Bild auf", kbCtrlPgUp}, {"Strg-Bild ab", kbCtrlPgDn}, {"Einfg", kbIns},
    {"Entf", kbDel},           {"Umsch-Einfg", kbShiftIns},  {"Umsch-Entf", kbShiftDel},
    {"Strg-Einfg", kbCtrlIns}, {"Strg-Entf", kbCtrlDel},     {"R\xC3\xBC" "cktaste", kbBack},
    {"Eingabetaste", kbEnter}, {"Strg-Eingabetaste", kbCtrlEnter},
};

// The prefix letters and the maps they lead to.
const std::map<char, int> kPrefixes = {{'Q', 1}, {'K', 2}, {'B', 3}};

// The index of the entry of map that a key reaches (as ScanKeyMap matches), if any.
std::optional<uint16_t> EntryOf(int map, uint16_t key)
{
    const TKeyMap& m = EditorKeyMaps[map];
    for (uint16_t i = 0; i < m.Count; ++i) {
        const uint16_t k = m.Entries[i].KeyCode;
        if ((k & 0xFF) == (key & 0xFF) && ((k >> 8) == 0 || (k >> 8) == (key >> 8))) return i;
    }
    return std::nullopt;
}

// The map keys one name of the help stands for ("Strg-QA" two, "Strg-K0..9" twenty);
// empty for a name it does not know.
std::vector<TMapKey> KeysOf(const std::string& name)
{
    if (const auto it = kNamedKeys.find(name); it != kNamedKeys.end()) return {{0, it->second}};
    if (name.rfind("Strg-", 0) != 0) return {};
    const std::string rest = name.substr(5);
    auto isLetter = [](char c) { return c >= 'A' && c <= 'Z'; };
    if (rest.size() == 1 && isLetter(rest[0])) return {{0, static_cast<uint16_t>(rest[0] - '@')}};
    const auto prefix = rest.empty() ? kPrefixes.end() : kPrefixes.find(rest[0]);
    if (prefix == kPrefixes.end()) return {};
    const uint16_t prefixKey = static_cast<uint16_t>(rest[0] - '@');
    std::vector<TMapKey> keys;
    if (rest.size() == 2 && (isLetter(rest[1]) || (rest[1] >= '0' && rest[1] <= '9'))) {
        keys.push_back({prefix->second, static_cast<uint8_t>(rest[1])});
    } else if (rest.substr(1) == "0..9") {
        for (char d = '0'; d <= '9'; ++d) keys.push_back({prefix->second, static_cast<uint8_t>(d)});
    } else {
        return {};
    }
    keys.push_back({0, prefixKey});
    return keys;
}

struct THelpTables {
    std::set<TMapKey> Entries;  // (map, entry index) reached by the keys listed
    std::vector<std::string> Unknown;
    int Rows = 0;
};

// The rows of the topic's tables: lines that start with two blanks; the keys are the first
// column, up to the first run of two blanks, separated by " / " and ", ".
THelpTables ReadTastaturTables()
{
    std::ifstream in(std::string(KLX_SOURCE_DIR) + "/help/klxhelp.txt", std::ios::binary);
    THelpTables tables;
    std::string line;
    bool inTopic = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind(".topic ", 0) == 0) {
            inTopic = line == ".topic Tastatur";
            continue;
        }
        if (!inTopic || line.rfind("  ", 0) != 0) continue;
        ++tables.Rows;
        std::string keys = line.substr(2, line.find("  ", 2) - 2);
        for (size_t p; (p = keys.find(" / ")) != std::string::npos;) keys.replace(p, 3, ",");
        std::stringstream names(keys);
        for (std::string name; std::getline(names, name, ',');) {
            if (!name.empty() && name[0] == ' ') name.erase(0, 1);
            const std::vector<TMapKey> found = KeysOf(name);
            bool known = !found.empty();
            for (const TMapKey& k : found) {
                const auto entry = EntryOf(k.Map, k.Key);
                if (entry)
                    tables.Entries.insert({k.Map, *entry});
                else
                    known = false;
            }
            if (!known) tables.Unknown.push_back(name);
        }
    }
    return tables;
}

TEST(KeyMapsAndHelp, TheTastaturTablesListEveryKeyOfTheMaps)
{
    const THelpTables tables = ReadTastaturTables();
    ASSERT_GT(tables.Rows, 40) << "the topic Tastatur and its tables were not found";
    EXPECT_TRUE(tables.Unknown.empty()) << "keys in the help that no map has: "
                                        << ::testing::PrintToString(tables.Unknown);
    for (int map = 0; map < EditorKeyMapCount; ++map) {
        for (uint16_t i = 0; i < EditorKeyMaps[map].Count; ++i) {
            EXPECT_TRUE(tables.Entries.count({map, i}) == 1)
                << "map " << map << ", key " << std::hex << EditorKeyMaps[map].Entries[i].KeyCode
                << " is missing from the help's key tables";
        }
    }
}

// The reading itself tells listed keys from unknown ones.
TEST(KeyMapsAndHelp, KeyNamesAreRead)
{
    EXPECT_EQ(KeysOf("Strg-QA").size(), 2u);
    EXPECT_EQ(KeysOf("Strg-K0..9").size(), 11u);
    EXPECT_TRUE(KeysOf("Strg-").empty());
    EXPECT_TRUE(KeysOf("Strg-X1").empty());
    EXPECT_TRUE(KeysOf("Umsch-F3").empty());
    EXPECT_FALSE(EntryOf(1, 'X'));  // Ctrl-Q X is no entry: listing it would be caught
    EXPECT_TRUE(EntryOf(0, kbBack));
}

}  // namespace
