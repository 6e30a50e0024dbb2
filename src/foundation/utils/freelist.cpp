#include "foundation/utils/freelist.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/utils/log.h"

namespace {

/// A little under 32 KB, so that a block and its link still fit that much of the heap.
constexpr size_t REFILL_BYTES = 32764;

void* checked(void* block, size_t size, const char* who) {
    if (block == nullptr) {
        dbg->fatal(who, "Could not alloc %li bytes.", static_cast<long>(size));
    }
    return block;
}

} // namespace

void freelist_t::refill(size_t node_size) {
    const size_t node_count = REFILL_BYTES / node_size;
    auto* chunk = static_cast<free_node_t*>(xmalloc(sizeof(free_node_t) + node_count * node_size));
    chunk->next = chunk_list;
    chunk_list = chunk;

    auto* first_node = reinterpret_cast<std::byte*>(chunk + 1);
    for (size_t i = 0; i < node_count; ++i) {
        return_node(node_size, first_node + i * node_size);
    }
}

void freelist_t::refuse_size(size_t node_size) {
    dbg->fatal("freelist_t::gimme_node()", "No list with size %i! (only up to %i and %i, 1220, 1624, 2440)",
               static_cast<int>(node_size), static_cast<int>(LARGEST_SMALL_SIZE), static_cast<int>(LARGE_SIZES[0]));
}

// Asking for at least one byte keeps a null result unambiguous.
void* xmalloc(size_t size) {
    return checked(std::malloc(std::max<size_t>(size, 1)), size, "xmalloc()");
}

void* xrealloc(void* block, size_t size) {
    return checked(std::realloc(block, std::max<size_t>(size, 1)), size, "realloc()");
}

void krv_new_handler() {
    dbg->fatal("krv_new_handler()", "OUT OF MEMORY");
}
