#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "foundation/utils/log.h"
#include "foundation/utils/random.h"

/// Elements with weights, for a random choice in proportion to the weight.
/// Each element owns the interval from its start weight to the next one's; range-for walks the elements.
template <typename T>
class weighted_vector_tpl {
public:
    static constexpr uint32_t DEFAULT_GROWTH = 4;

    weighted_vector_tpl() = default;
    explicit weighted_vector_tpl(uint32_t capacity) { resize(capacity); }

    uint32_t get_count() const { return static_cast<uint32_t>(elements.size()); }
    uint32_t get_total_weight() const { return total_weight; }
    bool empty() const { return elements.empty(); }

    T& get(uint32_t index) { return elements[checked(index)]; }
    const T& get(uint32_t index) const { return elements[checked(index)]; }
    T& operator[](uint32_t index) { return get(index); }
    const T& operator[](uint32_t index) const { return get(index); }

    T* begin() { return elements.data(); }
    T* end() { return elements.data() + elements.size(); }
    const T* begin() const { return elements.data(); }
    const T* end() const { return elements.data() + elements.size(); }

    uint32_t get_start_weight(uint32_t index) const { return starts[checked(index)]; }
    uint32_t get_weight(uint32_t index) const {
        return (index + 1 < get_count() ? starts[index + 1] : total_weight) - get_start_weight(index);
    }

    void clear() {
        elements.clear();
        starts.clear();
        total_weight = 0;
    }

    /// Grows the capacity, not the count.
    void resize(uint32_t new_capacity) { capacity = std::max(capacity, new_capacity); }

    /// Never grows: the capacity must have been reserved.
    void append(const T& element, uint32_t weight) {
        if (get_count() >= capacity) {
            dbg->fatal("weighted_vector_tpl<T>::append()", "capacity %i exceeded.", capacity);
        }
        elements.push_back(element);
        starts.push_back(total_weight);
        total_weight += weight;
    }

    /// Grows by `extend` slots when full.
    void append(const T& element, uint32_t weight, uint32_t extend) {
        if (get_count() >= capacity) {
            resize(get_count() + extend);
        }
        append(element, weight);
    }

    void append_unique(const T& element, uint32_t weight) {
        if (!contains(element)) {
            append(element, weight, DEFAULT_GROWTH);
        }
    }

    /// The element whose interval holds `weight`; the total weight itself gives the last one.
    const T& at_weight(uint32_t weight) const {
        if (weight > total_weight) {
            dbg->fatal("weighted_vector_tpl<T>::at_weight()", "weight out of bounds: %i not in 0..%d", weight,
                       total_weight);
        }
        const auto after = std::upper_bound(starts.begin(), starts.end(), weight);
        return get(static_cast<uint32_t>(after - starts.begin()) - 1);
    }

    /// Draws one element by weight from the game's generator. The vector must not be empty.
    const T& pick_random() const { return at_weight(random_below(total_weight)); }

    bool contains(const T& element) const { return find(element) < get_count(); }

    uint32_t index_of(const T& element) const {
        const uint32_t index = find(element);
        if (index == get_count()) {
            dbg->fatal("weighted_vector_tpl<T>::index_of()", "not contained");
        }
        return index;
    }

    /// False when there is no such index.
    bool remove_at(uint32_t index) {
        if (index >= get_count()) {
            return false;
        }
        const uint32_t weight = get_weight(index);
        elements.erase(elements.begin() + index);
        for (auto later = starts.erase(starts.begin() + index); later != starts.end(); ++later) {
            *later -= weight;
        }
        total_weight -= weight;
        return true;
    }

    /// Removes the first equal element; false when there is none.
    bool remove(const T& element) { return remove_at(find(element)); }

private:
    uint32_t find(const T& element) const {
        return static_cast<uint32_t>(std::find(begin(), end(), element) - begin());
    }

    uint32_t checked(uint32_t index) const {
        if (index >= elements.size()) [[unlikely]] {
            dbg->fatal("weighted_vector_tpl<T>::get()", "index out of bounds: %i not in 0..%d", index, get_count() - 1);
        }
        return index;
    }

    std::vector<T> elements;
    std::vector<uint32_t> starts;
    /// The limit that callers have reserved; the storage behind it grows geometrically by itself.
    uint32_t capacity = 0;
    uint32_t total_weight = 0;
};
