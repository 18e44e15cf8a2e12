#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>

// One loaded data table: records keyed by their integer identifier. Enumeration
// yields the records in the order in which they were added (the row order of
// the table file). Records live at stable addresses, so readers may keep
// references to them for the life of the dictionary.
template <typename T> class CSVDictionary {
public:
    using Entry = std::pair<const int32_t, T>;
    using const_iterator = typename std::deque<Entry>::const_iterator;

    // Adds a record; returns false (and adds nothing) when the key is present.
    bool Add(int32_t key, T record) {
        if (index_.count(key) != 0) {
            return false;
        }
        entries_.emplace_back(key, std::move(record));
        index_.emplace(key, entries_.size() - 1);
        return true;
    }

    bool ContainsKey(int32_t key) const { return index_.count(key) != 0; }

    // The record for the key, or nullptr.
    const T* Find(int32_t key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }

    // The record for the key; a missing key throws std::out_of_range naming it.
    const T& at(int32_t key) const {
        const T* record = Find(key);
        if (record == nullptr) {
            throw std::out_of_range("no record with key " + std::to_string(key));
        }
        return *record;
    }
    const T& operator[](int32_t key) const { return at(key); }

    // Position (0-based, in file order) of the key, or -1.
    std::ptrdiff_t IndexOf(int32_t key) const {
        auto it = index_.find(key);
        return it == index_.end() ? -1 : static_cast<std::ptrdiff_t>(it->second);
    }

    std::size_t Count() const { return entries_.size(); }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

    void Clear() {
        entries_.clear();
        index_.clear();
    }

private:
    std::deque<Entry> entries_;
    std::unordered_map<int32_t, std::size_t> index_;
};
