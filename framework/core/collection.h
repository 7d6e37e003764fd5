#pragma once
// Collections: growing lists of items with the classic operations, typed for C++.
//
// A TCollection<T> holds T* items. By default it owns them: it frees them with FreeItem
// when they are freed (AtFree, Free, FreeAll) and when the collection is destroyed. A
// collection made with owns = false (or switched by SetOwnsItems) only refers to its
// items, as a list of windows that the desktop owns does. AtDelete, Delete and DeleteAll
// always only remove, never free.
//
// Indexes run from 0 to Count() - 1. An index out of range is no error that ends the
// program: At gives nullptr, AtDelete/AtFree/AtPut do nothing, AtInsert inserts at the
// nearest end.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// What list viewers need from any collection.
class TCollectionBase {
public:
    virtual ~TCollectionBase() = default;
    virtual int GetCount() const = 0;
};

template <class T>
class TCollection : public TCollectionBase {
public:
    // limit and delta are the classic start size and growth step; they only reserve room.
    explicit TCollection(int limit = 0, int delta = 0, bool owns = true) : owns_(owns)
    {
        (void)delta;
        if (limit > 0) items_.reserve(static_cast<std::size_t>(limit));
    }
    // A derived class that overrides FreeItem must call FreeAll in its own destructor:
    // here only the plain delete is reachable.
    ~TCollection() override
    {
        if (owns_) FreeAll();
    }
    TCollection(const TCollection&) = delete;
    TCollection& operator=(const TCollection&) = delete;

    int GetCount() const override { return Count(); }
    int Count() const { return static_cast<int>(items_.size()); }

    bool OwnsItems() const { return owns_; }
    void SetOwnsItems(bool owns) { owns_ = owns; }

    T* At(int index) const { return InRange(index) ? items_[static_cast<std::size_t>(index)] : nullptr; }

    // The index of this very item (pointer equality), or -1.
    virtual int IndexOf(const T* item) const
    {
        const auto it = std::find(items_.begin(), items_.end(), item);
        return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
    }

    void AtInsert(int index, T* item)
    {
        const int at = std::clamp(index, 0, Count());
        items_.insert(items_.begin() + at, item);
    }
    // Replaces the item at index without freeing the old one.
    void AtPut(int index, T* item)
    {
        if (InRange(index)) items_[static_cast<std::size_t>(index)] = item;
    }
    void AtDelete(int index)
    {
        if (InRange(index)) items_.erase(items_.begin() + index);
    }
    void AtFree(int index)
    {
        if (!InRange(index)) return;
        T* item = items_[static_cast<std::size_t>(index)];
        items_.erase(items_.begin() + index);
        if (owns_) FreeItem(item);
    }

    // Appends the item; a sorted collection puts it in its place instead and may refuse
    // it (false). The collection takes the item over in either case.
    virtual bool Insert(T* item)
    {
        AtInsert(Count(), item);
        return true;
    }
    void Delete(const T* item) { AtDelete(IndexOf(item)); }
    void Free(T* item) { AtFree(IndexOf(item)); }

    void DeleteAll() { items_.clear(); }
    void FreeAll()
    {
        // Emptied first, so that a FreeItem that looks at the collection sees no freed item.
        std::vector<T*> items;
        items.swap(items_);
        if (owns_) {
            for (T* item : items) FreeItem(item);
        }
    }
    // Removes the null items.
    void Pack() { std::erase(items_, nullptr); }

    T* FirstThat(const std::function<bool(T*)>& test) const
    {
        for (T* item : items_) {
            if (test(item)) return item;
        }
        return nullptr;
    }
    T* LastThat(const std::function<bool(T*)>& test) const
    {
        for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
            if (test(*it)) return *it;
        }
        return nullptr;
    }
    // The action may not insert or remove items.
    void ForEach(const std::function<void(T*)>& action) const
    {
        for (T* item : items_) action(item);
    }

protected:
    virtual void FreeItem(T* item) { delete item; }

private:
    bool InRange(int index) const { return index >= 0 && index < Count(); }

    std::vector<T*> items_;
    bool owns_;
};

// A collection kept in the order of its keys. Derived classes give KeyOf and Compare.
// Its items are never null, and items put in with AtInsert or AtPut must keep the order.
template <class T, class Key>
class TSortedCollection : public TCollection<T> {
public:
    explicit TSortedCollection(int limit = 0, int delta = 0, bool owns = true)
        : TCollection<T>(limit, delta, owns)
    {
    }

    // false: an item equal to one already held is refused. true: it goes after the
    // equal ones, so equal items keep the order of their insertion.
    bool Duplicates = false;

    virtual Key KeyOf(const T* item) const = 0;
    // Below zero, zero or above zero as key1 is smaller than, equal to or greater than key2.
    virtual int Compare(const Key& key1, const Key& key2) const = 0;

    // Binary search. True when an item with this key is held; index is then the first
    // such item, else the place where an item with this key would go.
    bool Search(const Key& key, int& index) const
    {
        int low = 0;
        int high = this->Count() - 1;
        bool found = false;
        while (low <= high) {
            const int middle = low + (high - low) / 2;
            const int c = Compare(KeyOf(this->At(middle)), key);
            if (c < 0) {
                low = middle + 1;
            } else {
                high = middle - 1;
                if (c == 0) found = true;
            }
        }
        index = low;
        return found;
    }

    // The index of this very item, found through its key; -1 if it is not held.
    int IndexOf(const T* item) const override
    {
        if (item == nullptr) return TCollection<T>::IndexOf(item);
        const Key key = KeyOf(item);
        int index = 0;
        if (!Search(key, index)) return -1;
        for (; index < this->Count(); ++index) {
            if (this->At(index) == item) return index;
            if (Compare(KeyOf(this->At(index)), key) != 0) break;
        }
        return -1;
    }

    // A refused item is freed at once when the collection owns its items. A null item
    // has no key and is refused.
    bool Insert(T* item) override
    {
        if (item == nullptr) return false;
        const Key key = KeyOf(item);
        int index = 0;
        if (Search(key, index)) {
            if (!Duplicates) {
                if (this->OwnsItems()) this->FreeItem(item);
                return false;
            }
            while (index < this->Count() && Compare(KeyOf(this->At(index)), key) == 0) ++index;
        }
        this->AtInsert(index, item);
        return true;
    }
};

// Strings of code page 850, sorted by their bytes read as unsigned codes; a string that
// begins another one comes first.
class TStringCollection : public TSortedCollection<std::string, std::string_view> {
public:
    explicit TStringCollection(int limit = 0, int delta = 0, bool owns = true)
        : TSortedCollection(limit, delta, owns)
    {
    }

    std::string_view KeyOf(const std::string* item) const override { return *item; }
    int Compare(const std::string_view& key1, const std::string_view& key2) const override
    {
        const std::size_t common = std::min(key1.size(), key2.size());
        const int c = common == 0 ? 0 : std::memcmp(key1.data(), key2.data(), common);
        if (c != 0) return c < 0 ? -1 : 1;
        return key1.size() == key2.size() ? 0 : (key1.size() < key2.size() ? -1 : 1);
    }

    using TSortedCollection::Insert;
    // Inserts a copy of text.
    bool Insert(std::string_view text) { return Insert(new std::string(text)); }
};
