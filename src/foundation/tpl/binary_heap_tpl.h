#pragma once

#include <cstdint>
#include <vector>

#include "foundation/utils/log.h"

/// The open list of a route search: pointers to nodes with the fields `f` (estimated total cost) and `g` (cost so
/// far), smallest first. The nodes belong to the search. How ties fall decides between equally good routes.
template <typename T>
class binary_heap_tpl {
public:
    static constexpr uint32_t INITIAL_SIZE = 4096;

    binary_heap_tpl() : nodes(INITIAL_SIZE) {}

    bool empty() const { return count == 0; }
    uint32_t get_count() const { return count; }
    void clear() { count = 0; }

    /// A new node rises above its equals.
    void insert(T* node) {
        if (++count == nodes.size()) {
            nodes.resize(2 * nodes.size());
        }
        uint32_t gap = count;
        for (; gap > 1 && !comes_before(nodes[gap / 2], node); gap /= 2) {
            nodes[gap] = nodes[gap / 2];
        }
        nodes[gap] = node;
    }

    /// Of two equal children the right one moves up.
    T* pop() {
        KRV_ASSERT(!empty());
        T* const first = nodes[1];
        T* const last = nodes[count--];
        uint32_t gap = 1;
        for (uint32_t child = 2; child <= count; child = 2 * gap) {
            if (child < count && !comes_before(nodes[child], nodes[child + 1])) {
                ++child;
            }
            if (comes_before(last, nodes[child])) {
                break;
            }
            nodes[gap] = nodes[child];
            gap = child;
        }
        nodes[gap] = last;
        return first;
    }

private:
    static bool comes_before(const T* a, const T* b) { return a->f != b->f ? a->f < b->f : a->g < b->g; }

    /// Position 0 is unused: the children of position i are 2i and 2i + 1.
    std::vector<T*> nodes;
    uint32_t count = 0;
};
