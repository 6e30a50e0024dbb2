/*
 * Wraps a `vector_tpl` and narrows its counts and indices to 8 bits. Both forms of insertion end
 * in the positional `append`, which reserves room through `resize` before it hands the element to
 * the vector. As `resize` refuses more than 255 slots, the count always fits its narrow type.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>

#include "foundation/tpl/vector_tpl.h"

/// A small array of at most 255 elements, with 8-bit indices, that grows one slot at a time.
template <typename T>
class minivec_tpl {
public:
    static constexpr unsigned MAX_COUNT = 255;

    minivec_tpl() = default;
    explicit minivec_tpl(unsigned capacity) { resize(capacity); }

    uint8_t get_count() const { return static_cast<uint8_t>(data.get_count()); }
    uint8_t get_capacity() const { return static_cast<uint8_t>(data.get_capacity()); }
    bool empty() const { return data.empty(); }

    T& operator[](uint8_t index) { return begin()[checked(index)]; }
    const T& operator[](uint8_t index) const { return begin()[checked(index)]; }
    // On an empty array the index -1 becomes 255, which is beyond any valid index, so the bounds
    // check reports it.
    T& back() { return (*this)[get_count() - 1]; }
    const T& back() const { return (*this)[get_count() - 1]; }

    T* begin() { return data.begin(); }
    T* end() { return data.end(); }
    const T* begin() const { return data.begin(); }
    const T* end() const { return data.end(); }

    void clear() { data.clear(); }

    /// Grows the capacity, not the count.
    void resize(unsigned capacity) {
        if (capacity > MAX_COUNT) {
            dbg->fatal("minivec_tpl<T>::resize()", "new size %u too large (>255).", capacity);
        }
        // Only reserves, so a capacity below the present one changes nothing.
        data.resize(capacity);
    }

    // Taken by value, so an element of this same array stays valid while the storage moves.
    void append(T element) { append(std::move(element), get_count()); }

    /// Inserts before `pos`.
    void append(T element, uint8_t pos) {
        if (pos > get_count()) {
            dbg->fatal("minivec_tpl<T>::append()", "cannot insert at %i! Only %i elements.", pos, get_count());
        }
        // The sum is wider than 8 bits: with 255 elements it is 256, which `resize` rejects,
        // rather than wrapping to 0.
        resize(get_count() + 1U);
        data.insert_at(pos, std::move(element));
    }

    /// False when an equal element is there already.
    bool append_unique(const T& element) {
        if (contains(element)) {
            return false;
        }
        append(element);
        return true;
    }

    /// False when there is no such position.
    bool remove_at(uint8_t pos) {
        // Tested here because the vector's own `remove_at` asserts that the position exists.
        if (pos >= get_count()) {
            return false;
        }
        data.remove_at(pos);
        return true;
    }

    // Removes the first equal element; false when there is none.
    bool remove(const T& element) { return data.remove(element); }
    bool contains(const T& element) const { return data.contains(element); }

private:
    uint8_t checked(uint8_t index) const {
        if (index >= get_count()) [[unlikely]] {
            dbg->fatal("minivec_tpl<T>::[]", "index out of bounds: %i not in 0..%d", index, get_count() - 1);
        }
        return index;
    }

    vector_tpl<T> data;
};
