#pragma once

#include <cstdint>
#include <typeinfo>
#include <vector>

#include "foundation/utils/log.h"

/// An array of a fixed size, changed only by `resize`, whose every access is checked.
template <typename T>
class array_tpl {
public:
    array_tpl() = default;
    explicit array_tpl(uint32_t size, const T& fill = T()) : data(size, fill) {}

    uint32_t get_size() const { return static_cast<uint32_t>(data.size()); }

    T& operator[](uint32_t index) { return data[checked(index)]; }
    const T& operator[](uint32_t index) const { return data[checked(index)]; }

    T* begin() { return data.data(); }
    T* end() { return data.data() + data.size(); }
    const T* begin() const { return data.data(); }
    const T* end() const { return data.data() + data.size(); }

    /// Only ever grows; the new slots get `fill`.
    void resize(uint32_t size, const T& fill = T()) {
        if (size > get_size()) {
            data.resize(size, fill);
        }
    }

private:
    uint32_t checked(uint32_t index) const {
        if (index >= data.size()) [[unlikely]] {
            dbg->fatal("array_tpl<T>::[]", "index out of bounds: %d not in 0..%d, T=%s", index, get_size() - 1,
                       typeid(T).name());
        }
        return index;
    }

    std::vector<T> data;
};
