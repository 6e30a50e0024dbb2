/*
 * Small containers are filled by hand and compared with the exact order, capacity or error message
 * expected of them. The helpers turn contents into plain values: items copies a container, while
 * weighted and picks build a weighted vector and spell out its choice for each weight. Order
 * matters throughout, as iteration, reuse of slots and ties between equals must come out the same
 * on every run.
 */
#include <deque>

#include "foundation/tpl/array2d_tpl.h"
#include "foundation/tpl/array_tpl.h"
#include "foundation/tpl/binary_heap_tpl.h"
#include "foundation/tpl/hashmap_tpl.h"
#include "foundation/tpl/minivec_tpl.h"
#include "foundation/tpl/quickstone_tpl.h"
#include "foundation/tpl/sparse_matrix_tpl.h"
#include "foundation/tpl/weighted_vector_tpl.h"
#include "support/fatal_error.h"

using testing::ElementsAre;

namespace {

template <typename Container>
auto items(const Container& container) {
    return std::vector(container.begin(), container.end());
}

weighted_vector_tpl<char> weighted(std::initializer_list<uint32_t> weights) {
    weighted_vector_tpl<char> vector;
    for (char name = 'a'; const uint32_t weight : weights) {
        // Room grows by one element at a time, so the vector ends up exactly full and one more
        // plain append is fatal.
        vector.append(name++, weight, 1);
    }
    return vector;
}

std::string picks(const weighted_vector_tpl<char>& vector) {
    std::string picked;
    // The total weight itself is still a valid argument and gives the last element, so the text is
    // one letter longer than the sum of the weights.
    for (uint32_t weight = 0; weight <= vector.get_total_weight(); ++weight) {
        picked += vector.at_weight(weight);
    }
    return picked;
}

TEST(Vector, AppendingDoublesButInsertingGrowsByOne) {
    vector_tpl<int> vector;
    for (const int value : {1, 2, 1}) {
        vector.append(value);
    }
    EXPECT_EQ(vector.get_capacity(), 4U);
    // A position past the end means the end. This fills the fourth place, and the next insertion
    // needs a fifth.
    vector.insert_at(99, 3);
    vector.insert_at(0, 9);
    EXPECT_EQ(vector.get_capacity(), 5U);

    // Takes out only the first of the two elements equal to 1.
    vector.remove(1);
    EXPECT_FALSE(vector.append_unique(3));
    EXPECT_THAT(items(vector), ElementsAre(9, 2, 1, 3));
}

TEST(Containers, MisuseIsFatal) {
    EXPECT_FATAL(vector_tpl<int>()[0], "index out of bounds: 0 not in 0..-1");
    EXPECT_FATAL(array_tpl<int>(4)[4], "index out of bounds: 4 not in 0..3");
    EXPECT_FATAL(array2d_tpl<int>(3, 2).at(3, 0), "(3,0) not in (0..2, 0..1)");
    EXPECT_FATAL(minivec_tpl<int>().resize(256), "new size 256 too large");
    EXPECT_FATAL(minivec_tpl<int>().append(7, 1), "cannot insert at 1! Only 0 elements.");
    // The weights add up to 10, which is still accepted, so 11 is the first weight out of bounds.
    EXPECT_FATAL(weighted({3, 5, 2}).at_weight(11), "weight out of bounds: 11 not in 0..10");
    EXPECT_FATAL(weighted({1}).append('b', 1), "capacity 1 exceeded.");
    EXPECT_FATAL(slist_tpl<int>().remove_first(), "is empty");
    // A new iterator stands before the first element and has nothing to give until next is called.
    EXPECT_FATAL(slist_iterator_tpl<int>(slist_tpl<int>()).get_current(), "accesed lead!");
    // Sizes are rounded up to a multiple of 8, so 129 asks for the list of size 136.
    EXPECT_FATAL(freelist_t::gimme_node(129), "No list with size 136!");
    EXPECT_DEATH(vector_tpl<int>().remove_at(0), "pos < count");
}

TEST(WeightedVector, PicksByInterval) {
    EXPECT_EQ(picks(weighted({3, 5, 2})), "aaabbbbbccc");
    // An element of weight 0 has an empty interval and is passed over. As the last element, in the
    // next line, it is still picked at the total weight.
    EXPECT_EQ(picks(weighted({2, 0, 1})), "aacc");
    EXPECT_EQ(picks(weighted({1, 2, 0})), "abbc");

    auto vector = weighted({3, 5, 2});
    vector.remove('b');
    // The interval of 'c' moves down to close the gap: 3 + 2 = 5 weights and the total give six
    // letters.
    EXPECT_EQ(picks(vector), "aaaccc");
}

TEST(List, KeepsItsTailThroughRemovalsAndInsertions) {
    slist_tpl<int> list;
    for (const int value : {1, 2, 3, 4}) {
        list.append(value);
    }
    for (slist_iterator_tpl<int> walk(list); walk.next();) {
        if (walk.get_current() % 2 == 0) {
            // Removes the element the iterator stands on, which must still find its way to the
            // next. The 4 is the tail, so the append below has to link to the 3.
            list.remove(walk.get_current());
        }
    }
    list.append(5);
    list.insert(0);
    list.insert_before(std::next(list.begin(), 2), 7);
    EXPECT_THAT(items(list), ElementsAre(0, 1, 7, 3, 5));

    list.remove_if([](int) { return true; });
    // After emptying, the first append has to set both head and tail again.
    list.append(8);
    EXPECT_THAT(items(list), ElementsAre(8));
    EXPECT_EQ(list.get_count(), 1U);
}

TEST(HashMap, OrderDependsOnlyOnKeysAndInsertion) {
    using table_t = string_hashmap_tpl<int>;
    // A string's bucket is the sum of its characters modulo 101: 97 + 98 + 99 = 294, which leaves
    // 92.
    EXPECT_EQ(table_t::bucket_of("abc"), 92U);
    // Characters count as unsigned, and so does the integer key -1 below: 4294967295 modulo 101 is
    // 67.
    EXPECT_EQ(table_t::bucket_of("\xC3"), 195U % 101);
    // Only the first 16 characters count, so strings that differ in the seventeenth share a
    // bucket.
    EXPECT_EQ(table_t::bucket_of("0123456789abcdefX"), table_t::bucket_of("0123456789abcdefY"));
    EXPECT_EQ((int_hashmap_tpl<int, int>::bucket_of(-1)), 67U);

    table_t table;
    table.put("d", 1); // the last bucket
    table.put("ab", 2);
    table.put("ba", 3);
    table.put("e", 4); // the first bucket
    EXPECT_FALSE(table.put("ab", 5));
    EXPECT_EQ(table.set("d", 6), 1);
    std::vector<int> values;
    for (const auto& [key, value] : table) {
        values.push_back(value);
    }
    // Buckets are walked in rising order, and within one the newest entry comes first: "ba" before
    // "ab", which have the same sum. The refused put left "ab" at 2, while set replaced the value
    // of "d".
    EXPECT_THAT(values, ElementsAre(4, 3, 2, 6));

    EXPECT_EQ(table.remove("ab"), 2);
    EXPECT_EQ(table.access("ab"), nullptr);
    EXPECT_EQ(table.get("ba"), 3);
}

TEST(Handles, GrowToTheLimitAndReuseSlotsLate) {
    struct thing_t {
    } thing;
    using handle_t = quickstone_tpl<thing_t>;
    handle_t::init();
    for (int id = 1; id <= 1024; ++id) {
        // Ids start at 1. A slot stays taken after the temporary handle is gone, and the loops
        // below rely on that to fill the table.
        ASSERT_EQ(handle_t(&thing).get_id(), id);
    }
    EXPECT_EQ(handle_t::get_size(), 2048);

    const handle_t freed = handle_t::from_id(5);
    freed.detach();
    // The search goes on from the last slot given out, so a stale handle to slot 5 stays unbound
    // for a while. Slot 5 comes round again only when the end of the table is reached, and before
    // the table grows.
    EXPECT_EQ(handle_t(&thing).get_id(), 1025);
    EXPECT_FALSE(freed.is_bound());

    while (!freed.is_bound()) {
        static_cast<void>(handle_t(&thing));
    }
    EXPECT_EQ(handle_t::get_size(), 2048);
    while (handle_t(&thing).get_id() < 65534) {
    }
    EXPECT_TRUE(handle_t::is_exhausted());
    EXPECT_FATAL(static_cast<void>(handle_t(&thing)), "no free index found (size=65535)");
}

TEST(BinaryHeap, SortsByEstimateThenCostAndPrefersTheNewestOfEquals) {
    struct node_t {
        uint32_t f;
        uint32_t g;
    };
    // A deque, because the heap keeps pointers and a growing vector would move the nodes.
    std::deque<node_t> nodes;
    binary_heap_tpl<node_t> heap;
    for (uint32_t i = 0; i < 5000; ++i) {
        // Scatters 97 estimates and 13 costs in a repeatable way. Estimates start at 1, so the two
        // nodes with 0 added afterwards must come out first.
        heap.insert(&nodes.emplace_back(node_t{1 + i * 7919 % 97, i * 31 % 13}));
    }
    node_t* older = &nodes.emplace_back(node_t{0, 0});
    node_t* newer = &nodes.emplace_back(node_t{0, 0});
    heap.insert(older);
    heap.insert(newer);
    EXPECT_EQ(heap.pop(), newer);
    EXPECT_EQ(heap.pop(), older);

    std::vector<std::pair<uint32_t, uint32_t>> keys;
    while (!heap.empty()) {
        const node_t* node = heap.pop();
        keys.emplace_back(node->f, node->g);
    }
    EXPECT_EQ(keys.size(), 5000U);
    // Pairs compare by estimate and then by cost, which is the order the heap has to keep.
    EXPECT_TRUE(std::ranges::is_sorted(keys));
}

TEST(SparseMatrix, StoresOnlyCellsOtherThanZeroInRowOrder) {
    sparse_matrix_tpl<> matrix({128, 128});
    matrix.set({3, 127}, 7);
    matrix.set({5, 0}, 1);
    matrix.set({2, 0}, 2);
    // Setting a cell to zero removes its entry, so two remain, and they come out in order of
    // position although they were set the other way round.
    matrix.set({5, 0}, 0);

    ASSERT_EQ(matrix.get_nonzero_count(), 2);
    EXPECT_EQ(matrix.get_nonzero(0).pos, koord(2, 0));
    EXPECT_EQ(matrix.get_nonzero(1).pos, koord(3, 127));
    // An index past the last entry gives an invalid position, and reading a cell outside the
    // matrix gives 0.
    EXPECT_EQ(matrix.get_nonzero(2).pos, koord::invalid);
    EXPECT_EQ(matrix.get({3, 127}), 7);
    EXPECT_EQ(matrix.get({3, 0}), 0);
    EXPECT_EQ(matrix.get({128, 0}), 0);
}

#ifdef __SANITIZE_ADDRESS__
TEST(NodeAllocator, DoesNotHideAUseAfterFree) {
    // Volatile, so that the compiler can't drop the write to freed memory. It goes to byte 16,
    // well inside the 24-byte node.
    auto* node = static_cast<volatile char*>(freelist_t::gimme_node(24));
    freelist_t::return_node(24, const_cast<char*>(node));
    EXPECT_DEATH(node[16] = 1, "use-after-poison");
}
#endif

} // namespace
