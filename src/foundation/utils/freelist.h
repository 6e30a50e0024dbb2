#pragma once

#include <array>
#include <cstddef>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/asan_interface.h>
#endif

/// The allocator of small nodes: one last-in-first-out list for each size class, refilled in large blocks.
/// Its memory is reused but never released, so nodes may be given back at any time, even during exit.
class freelist_t {
public:
    /// Whether nodes of this size can be had at all.
    static constexpr bool has_size_class(size_t size) { return list_index(size) != NO_LIST; }

    /// A node of at least `size` bytes; null for size 0.
    static void* gimme_node(size_t size) {
        if (size == 0) {
            return nullptr;
        }
        free_node_t*& head = list_for(size);
        if (head == nullptr) [[unlikely]] {
            refill(rounded(size));
        }
        free_node_t* node = head;
        set_poisoned(node, size, false);
        head = node->next;
        return node;
    }

    /// Takes a node back; `size` is the size it was asked for with.
    static void return_node(size_t size, void* memory) {
        if (size == 0 || memory == nullptr) {
            return;
        }
        free_node_t*& head = list_for(size);
        auto* node = static_cast<free_node_t*>(memory);
        node->next = head;
        head = node;
        set_poisoned(node, size, true);
    }

private:
    struct free_node_t {
        free_node_t* next;
    };

    static constexpr size_t ALIGNMENT = sizeof(free_node_t);
    static constexpr size_t LARGEST_SMALL_SIZE = 128;
    static constexpr size_t SMALL_LISTS = LARGEST_SMALL_SIZE / ALIGNMENT + 1;
    /// News entries, and list nodes that hold a whole hash table.
    static constexpr std::array<size_t, 4> LARGE_SIZES{280, 1224, 1624, 2440};
    static constexpr size_t NO_LIST = SMALL_LISTS + LARGE_SIZES.size();

    static constexpr size_t rounded(size_t size) { return (size + ALIGNMENT - 1) / ALIGNMENT * ALIGNMENT; }

    static constexpr size_t list_index(size_t size) {
        if (size <= LARGEST_SMALL_SIZE) {
            return rounded(size) / ALIGNMENT;
        }
        size_t index = 0;
        while (index < LARGE_SIZES.size() && LARGE_SIZES[index] != rounded(size)) {
            ++index;
        }
        return SMALL_LISTS + index;
    }

    static free_node_t*& list_for(size_t size) {
        const size_t index = list_index(size);
        if (index == NO_LIST) [[unlikely]] {
            refuse_size(rounded(size));
        }
        return lists[index];
    }

    /// Lets the address sanitizer see a use after free, which the pool would otherwise hide.
    static void set_poisoned([[maybe_unused]] void* node, [[maybe_unused]] size_t size,
                             [[maybe_unused]] bool poisoned) {
#ifdef __SANITIZE_ADDRESS__
        (poisoned ? __asan_poison_memory_region : __asan_unpoison_memory_region)(node, rounded(size));
#endif
    }

    static void refill(size_t node_size);
    [[noreturn]] static void refuse_size(size_t node_size);

    static inline std::array<free_node_t*, NO_LIST> lists{};
    /// Every block ever taken, linked through its first word.
    static inline free_node_t* chunk_list = nullptr;
};

/// Base of the classes whose objects come from the node allocator.
/// An object deleted through a base class needs a virtual destructor there, so that its true size comes back.
struct pooled_t {
    static void* operator new(size_t size) { return freelist_t::gimme_node(size); }
    static void operator delete(void* node, size_t size) { freelist_t::return_node(size, node); }
};

/// Heap blocks that are never null: exhausted memory is fatal.
void* xmalloc(size_t size);
void* xrealloc(void* block, size_t size);

/// The handler of `operator new` for exhausted memory.
[[noreturn]] void krv_new_handler();
