#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "foundation/utils/log.h"

/// A growable array that never shrinks and whose every access is checked.
template <typename T>
class vector_tpl {
public:
    using value_type = T;

    vector_tpl() = default;
    explicit vector_tpl(uint32_t capacity) { resize(capacity); }

    uint32_t get_count() const { return static_cast<uint32_t>(data.size()); }
    uint32_t get_capacity() const { return static_cast<uint32_t>(data.capacity()); }
    bool empty() const { return data.empty(); }

    T& operator[](uint32_t index) { return data[checked(index)]; }
    const T& operator[](uint32_t index) const { return data[checked(index)]; }
    T& front() { return (*this)[0]; }
    const T& front() const { return (*this)[0]; }
    T& back() { return (*this)[get_count() - 1]; }
    const T& back() const { return (*this)[get_count() - 1]; }

    T* begin() { return data.data(); }
    T* end() { return data.data() + data.size(); }
    const T* begin() const { return data.data(); }
    const T* end() const { return data.data() + data.size(); }

    /// Keeps the capacity.
    void clear() { data.clear(); }
    /// Grows the capacity, not the count.
    void resize(uint32_t capacity) { data.reserve(capacity); }

    T& append(T element) {
        if (is_full()) {
            resize(std::max(1U, 2 * get_capacity()));
        }
        return data.emplace_back(std::move(element));
    }

    /// False when an equal element is there already.
    bool append_unique(const T& element) {
        if (contains(element)) {
            return false;
        }
        append(element);
        return true;
    }

    /// Inserts before `pos`; a position at or beyond the end appends.
    void insert_at(uint32_t pos, T element) {
        if (pos >= get_count()) {
            append(std::move(element));
            return;
        }
        if (is_full()) {
            resize(get_capacity() + 1);
        }
        data.insert(data.begin() + pos, std::move(element));
    }

    void remove_at(uint32_t pos) {
        const uint32_t count = get_count();
        KRV_ASSERT(pos < count);
        data.erase(data.begin() + pos);
    }

    /// Removes the first equal element; false when there is none.
    bool remove(const T& element) {
        const auto found = std::find(data.begin(), data.end(), element);
        if (found == data.end()) {
            return false;
        }
        data.erase(found);
        return true;
    }

    /// Removes every matching element; the others keep their order.
    template <typename Predicate>
    void remove_if(Predicate matches) {
        std::erase_if(data, matches);
    }

    /// Drops the elements from index `count` on.
    void truncate(uint32_t count) { data.erase(data.begin() + std::min(count, get_count()), data.end()); }

    bool contains(const T& element) const { return std::find(begin(), end(), element) != end(); }

    /// The element must be present.
    uint32_t index_of(const T& element) const {
        const T* found = std::find(begin(), end(), element);
        KRV_ASSERT(found != end());
        return static_cast<uint32_t>(found - begin());
    }

private:
    bool is_full() const { return data.size() == data.capacity(); }

    uint32_t checked(uint32_t index) const {
        if (index >= data.size()) [[unlikely]] {
            dbg->fatal("vector_tpl<T>::[]", "index out of bounds: %i not in 0..%d", index, get_count() - 1);
        }
        return index;
    }

    std::vector<T> data;
};
