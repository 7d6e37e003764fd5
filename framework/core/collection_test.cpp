/*
 * Checks the collections with an item type that counts its living instances; the fixture zeroes
 * the count before each test and expects zero after it, so a leak or double free fails. Plain
 * collections are tested for index clamping, lookup by identity and which operations free, sorted
 * ones for refusing or ordering equal keys and the place Search reports, and the string collection
 * for its unsigned byte order.
 */
#include "framework/core/collection.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// An item that counts its living instances, so ownership mistakes show as wrong counts
// (and as leaks or double frees under the sanitizers).
struct TItem {
    static inline int alive = 0;
    int key;
    int serial;
    explicit TItem(int k, int s = 0) : key(k), serial(s) { ++alive; }
    ~TItem() { --alive; }
};

class CollectionTest : public testing::Test {
protected:
    void SetUp() override { TItem::alive = 0; }
    void TearDown() override { EXPECT_EQ(TItem::alive, 0) << "items leaked or freed twice"; }
};

// Keys in order, or the serials when asked, for compact comparisons.
template <class C>
std::vector<int> Keys(const C& c, bool serials = false)
{
    std::vector<int> out;
    c.ForEach([&](TItem* item) { out.push_back(serials ? item->serial : item->key); });
    return out;
}

class TItemSorted : public TSortedCollection<TItem, int> {
public:
    using TSortedCollection::TSortedCollection;
    int KeyOf(const TItem* item) const override { return item->key; }
    int Compare(const int& a, const int& b) const override { return a < b ? -1 : (a > b ? 1 : 0); }
};

TEST_F(CollectionTest, KeepsInsertionOrderAndIndexes)
{
    TCollection<TItem> c(10, 5);
    for (int k : {3, 1, 2}) EXPECT_TRUE(c.Insert(new TItem(k)));
    c.AtInsert(1, new TItem(9));
    c.AtInsert(-5, new TItem(0));   // before the start: first
    c.AtInsert(100, new TItem(7));  // past the end: last
    // Traced: the appends give 3,1,2; 9 goes to index 1; -5 clamps to 0 and 100 to the count 5,
    // giving 0,3,9,1,2,7.
    EXPECT_EQ(Keys(c), (std::vector<int>{0, 3, 9, 1, 2, 7}));
    EXPECT_EQ(c.Count(), 6);
    EXPECT_EQ(static_cast<const TCollectionBase&>(c).GetCount(), 6);

    EXPECT_EQ(c.IndexOf(c.At(2)), 2);
    TItem stranger(3);
    EXPECT_EQ(c.IndexOf(&stranger), -1);  // identity, not equal keys
    EXPECT_EQ(c.At(6), nullptr);
    EXPECT_EQ(c.At(-1), nullptr);

    EXPECT_EQ(c.FirstThat([](TItem* i) { return i->key > 2; })->key, 3);
    // Among keys above 2 the first is 3 at index 1 and the last is 7 at the end.
    EXPECT_EQ(c.LastThat([](TItem* i) { return i->key > 2; })->key, 7);
    EXPECT_EQ(c.FirstThat([](TItem* i) { return i->key > 100; }), nullptr);
}

TEST_F(CollectionTest, OwningCollectionFreesWhatItFrees)
{
    auto c = std::make_unique<TCollection<TItem>>();
    for (int k = 0; k < 5; ++k) c->Insert(new TItem(k));
    // kept takes item 1 over before AtDelete, since removal does not free it and it would
    // otherwise leak.
    std::unique_ptr<TItem> kept(c->At(1));
    c->AtDelete(1);  // removed, not freed: now ours
    c->AtFree(0);
    c->Free(c->At(1));  // the item with key 3
    EXPECT_EQ(Keys(*c), (std::vector<int>{2, 4}));
    // After AtDelete the keys are 0,2,3,4; AtFree(0) frees 0 and Free frees 3, leaving 2 and 4
    // held plus 1 in kept.
    EXPECT_EQ(TItem::alive, 3);
    c->AtFree(17);
    c->AtDelete(-1);
    c->Free(&*kept);  // not held: nothing happens
    EXPECT_EQ(TItem::alive, 3);
    c.reset();  // frees 2 and 4
    EXPECT_EQ(TItem::alive, 1);
}

TEST_F(CollectionTest, NonOwningCollectionLeavesItemsAlone)
{
    std::vector<std::unique_ptr<TItem>> owner;
    for (int k = 0; k < 3; ++k) owner.push_back(std::make_unique<TItem>(k));
    {
        TCollection<TItem> list(0, 0, false);
        for (auto& item : owner) list.Insert(item.get());
        // Not owning, AtFree and Free only remove items 0 and 1; the list is then destroyed
        // without freeing anything.
        list.AtFree(0);
        list.Free(owner[1].get());
        EXPECT_EQ(list.Count(), 1);
        list.Insert(owner[0].get());
    }
    EXPECT_EQ(TItem::alive, 3);

    // An owning collection can let go of its items before it is destroyed.
    TCollection<TItem> c;
    for (auto& item : owner) c.Insert(item.get());
    c.DeleteAll();
    EXPECT_EQ(c.Count(), 0);
    for (auto& item : owner) c.Insert(item.get());
    // Switching ownership off before destruction keeps the destructor from freeing items that
    // owner frees as well.
    c.SetOwnsItems(false);
}

TEST_F(CollectionTest, FreeAllUsesTheOverriddenFreeItem)
{
    struct TCounting : TCollection<TItem> {
        int freed = 0;
        // Calls FreeAll itself so that the overriding FreeItem is used; the base destructor then
        // finds nothing left.
        ~TCounting() override { FreeAll(); }
        void FreeItem(TItem* item) override
        {
            ++freed;
            delete item;
        }
    } c;
    for (int k = 0; k < 4; ++k) c.Insert(new TItem(k));
    c.Insert(nullptr);
    c.Pack();
    EXPECT_EQ(c.Count(), 4);
    c.AtFree(0);
    c.FreeAll();
    // One free from AtFree(0) and three from FreeAll.
    EXPECT_EQ(c.freed, 4);
    EXPECT_EQ(c.Count(), 0);
    EXPECT_EQ(TItem::alive, 0);
}

TEST_F(CollectionTest, SortedWithoutDuplicatesRefusesAndFreesEqualItems)
{
    TItemSorted c;
    for (int k : {5, 1, 9, 3, 7}) EXPECT_TRUE(c.Insert(new TItem(k)));
    EXPECT_FALSE(c.Insert(new TItem(5, 1)));
    EXPECT_FALSE(c.Insert(nullptr));
    EXPECT_EQ(Keys(c), (std::vector<int>{1, 3, 5, 7, 9}));
    // All serials are 0: the duplicate key 5 with serial 1 was refused and, as the collection owns
    // items, freed, so five stay alive.
    EXPECT_EQ(Keys(c, true), (std::vector<int>{0, 0, 0, 0, 0}));  // the first 5 stayed
    EXPECT_EQ(TItem::alive, 5);

    // Not owning: the refused item stays with the caller.
    TItemSorted view(0, 0, false);
    auto a = std::make_unique<TItem>(1);
    auto b = std::make_unique<TItem>(1);
    EXPECT_TRUE(view.Insert(a.get()));
    // Refused but not freed: b stays with its unique_ptr.
    EXPECT_FALSE(view.Insert(b.get()));
    EXPECT_EQ(view.Count(), 1);
}

TEST_F(CollectionTest, SortedWithDuplicatesInsertsAfterEqualItems)
{
    TItemSorted c;
    c.Duplicates = true;
    int serial = 0;
    for (int k : {2, 1, 2, 3, 2, 1}) EXPECT_TRUE(c.Insert(new TItem(k, serial++)));
    EXPECT_EQ(Keys(c), (std::vector<int>{1, 1, 2, 2, 2, 3}));
    // Serials keep insertion order within each key: 1 got serials 1 and 5, 2 got 0, 2 and 4, and 3
    // got 3.
    EXPECT_EQ(Keys(c, true), (std::vector<int>{1, 5, 0, 2, 4, 3}));

    int index = -1;
    EXPECT_TRUE(c.Search(2, index));
    EXPECT_EQ(index, 2);  // the first of the equal ones
    // IndexOf finds the very item among equal keys.
    EXPECT_EQ(c.IndexOf(c.At(4)), 4);
    TItem stranger(2);
    EXPECT_EQ(c.IndexOf(&stranger), -1);
}

TEST_F(CollectionTest, SearchGivesThePlaceOfAMissingKey)
{
    TItemSorted c;
    for (int k : {10, 20, 30}) c.Insert(new TItem(k));
    struct {
        int key;
        bool found;
        int index;
    } const cases[] = {{5, false, 0}, {10, true, 0}, {15, false, 1}, {30, true, 2}, {35, false, 3}};
    for (const auto& s : cases) {
        int index = -1;
        EXPECT_EQ(c.Search(s.key, index), s.found) << s.key;
        EXPECT_EQ(index, s.index) << s.key;
    }
    TItemSorted empty;
    int index = -1;
    EXPECT_FALSE(empty.Search(4, index));
    // On an empty collection high starts at -1, the loop never runs and the place is 0.
    EXPECT_EQ(index, 0);
}

TEST_F(CollectionTest, StringCollectionSortsByUnsignedBytes)
{
    TStringCollection c;
    // Bytes 0x81 and 0x8E sort after every ASCII byte because they are compared as unsigned.
    for (const char* s : {"b", "\x81" "ber", "_x", "B", "9", "ab", "a", "Z", "\x8E" "rger"}) {
        EXPECT_TRUE(c.Insert(s));
    }
    EXPECT_FALSE(c.Insert(std::string_view("ab")));
    std::vector<std::string> order;
    c.ForEach([&](std::string* s) { order.push_back(*s); });
    EXPECT_EQ(order, (std::vector<std::string>{"9", "B", "Z", "_x", "a", "ab", "b", "\x81" "ber",
                                               "\x8E" "rger"}));
    int index = -1;
    EXPECT_TRUE(c.Search("ab", index));
    EXPECT_EQ(index, 5);
    EXPECT_FALSE(c.Search("aa", index));
    // "aa" would go between "a" and "ab", the same place 5 that "ab" holds.
    EXPECT_EQ(index, 5);
    // With a common length of zero memcmp is skipped and the sizes alone decide.
    EXPECT_EQ(c.Compare("", ""), 0);
    EXPECT_LT(c.Compare("", "a"), 0);
}

}  // namespace
