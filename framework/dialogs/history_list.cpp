/*
 * Keeps all history lists in one deque ordered newest first, each entry tagged with its list id.
 * HistoryAdd trims that deque to the byte budget, while HistoryCount and HistoryStr filter it by
 * id on every call, so each lookup scans the whole store.
 */
#include "framework/dialogs/history_list.h"

#include <deque>

size_t HistorySize = 1024;

namespace {
struct THistoryEntry {
    uint8_t Id;
    std::string Text;
};

// Newest first over all lists, so dropping from the back drops the oldest strings.
std::deque<THistoryEntry>& Entries()
{
    static std::deque<THistoryEntry> entries;
    return entries;
}

size_t Cost(const THistoryEntry& e) { return e.Text.size() + 3; }
}  // namespace

void HistoryAdd(uint8_t id, std::string_view str)
{
    if (str.empty()) return;
    if (str.size() > kMaxHistoryString) str = str.substr(0, kMaxHistoryString);
    auto& entries = Entries();
    std::erase_if(entries, [&](const THistoryEntry& e) { return e.Id == id && e.Text == str; });
    THistoryEntry entry{id, std::string(str)};
    // An entry larger than the whole store is not kept; its equal string was already removed
    // above, and the other entries stay.
    if (Cost(entry) > HistorySize) return;
    size_t used = 0;
    for (const THistoryEntry& e : entries) used += Cost(e);
    // Example: store 20, used 14, new cost 7: 21 > 20, so the back entry (the oldest) goes and 7
    // fits in the remaining 13.
    while (!entries.empty() && used + Cost(entry) > HistorySize) {
        used -= Cost(entries.back());
        entries.pop_back();
    }
    entries.push_front(std::move(entry));
}

int HistoryCount(uint8_t id)
{
    int n = 0;
    for (const THistoryEntry& e : Entries()) n += e.Id == id;
    return n;
}

std::string HistoryStr(uint8_t id, int index)
{
    if (index < 0) return {};
    for (const THistoryEntry& e : Entries()) {
        if (e.Id != id) continue;
        if (index-- == 0) return e.Text;
    }
    return {};
}

void ClearHistory() { Entries().clear(); }
