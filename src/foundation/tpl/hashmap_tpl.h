#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "foundation/tpl/slist_tpl.h"

/// How a key is hashed and compared: integers, enumerators and pointers by their unsigned value.
template <typename K>
struct hash_key_tpl {
    static auto hash(K key) {
        if constexpr (std::is_pointer_v<K>) {
            return reinterpret_cast<uintptr_t>(key);
        } else {
            return static_cast<uint32_t>(key);
        }
    }

    static bool equal(K a, K b) { return a == b; }
};

/// Texts hash to the sum of their first bytes.
template <>
struct hash_key_tpl<const char*> {
    static constexpr int HASHED_BYTES = 16;

    static uint32_t hash(const char* key) {
        uint32_t sum = 0;
        for (int i = 0; i < HASHED_BYTES && key[i] != '\0'; ++i) {
            sum += static_cast<unsigned char>(key[i]);
        }
        return sum;
    }

    static bool equal(const char* a, const char* b) { return a[0] == b[0] && std::strcmp(a, b) == 0; }
};

/// A hash table of 101 buckets that never rehashes: `for (auto& [key, value] : table)` walks bucket by bucket, the
/// newest entry first. That order settles ties and random picks all over the game, so it must not change.
template <typename K, typename V>
class hashmap_tpl {
public:
    static constexpr uint32_t BUCKET_COUNT = 101;

    struct node_t {
        K key;
        V value;
    };

private:
    using bucket_t = slist_tpl<node_t>;

    template <typename Bucket>
    class position_tpl {
    public:
        position_tpl(Bucket* bucket, Bucket* last) : bucket(bucket), last(last), entry(bucket->begin()) { settle(); }
        position_tpl() = default;

        auto& operator*() const { return *entry; }
        auto* operator->() const { return &*entry; }
        bool operator==(const position_tpl& other) const { return entry == other.entry; }

        position_tpl& operator++() {
            ++entry;
            settle();
            return *this;
        }

    private:
        void settle() {
            while (entry == bucket->end() && bucket != last) {
                entry = (++bucket)->begin();
            }
        }

        Bucket* bucket = nullptr;
        Bucket* last = nullptr;
        decltype(std::declval<Bucket&>().begin()) entry;
    };

public:
    using value_type = node_t;
    using iterator = position_tpl<bucket_t>;
    using const_iterator = position_tpl<const bucket_t>;

    static uint32_t bucket_of(K key) { return static_cast<uint32_t>(hash_key_tpl<K>::hash(key) % BUCKET_COUNT); }

    iterator begin() { return {&buckets.front(), &buckets.back()}; }
    iterator end() { return {}; }
    const_iterator begin() const { return {&buckets.front(), &buckets.back()}; }
    const_iterator end() const { return {}; }

    bool empty() const { return begin() == end(); }

    uint32_t get_count() const {
        uint32_t count = 0;
        for (const bucket_t& bucket : buckets) {
            count += bucket.get_count();
        }
        return count;
    }

    /// The stored value, or the default value for an absent key.
    V get(K key) const {
        const V* value = access(key);
        return value != nullptr ? *value : V();
    }

    /// The place of the stored value, or null for an absent key.
    V* access(K key) { return const_cast<V*>(std::as_const(*this).access(key)); }
    const V* access(K key) const {
        const bucket_t& bucket = buckets[bucket_of(key)];
        const auto found = find(bucket, key);
        return found != bucket.end() ? &found->value : nullptr;
    }

    /// The place of the stored value; an absent key gets the default value first.
    V& access_or_put(K key) {
        V* value = access(key);
        return value != nullptr ? *value : add(key, V());
    }

    /// The first value of a key wins: false, and no change, when the key is present.
    bool put(K key, V value = V()) {
        if (access(key) != nullptr) {
            return false;
        }
        add(key, std::move(value));
        return true;
    }

    /// Gives the value that was replaced, or the default value.
    V set(K key, V value) { return std::exchange(access_or_put(key), std::move(value)); }

    /// Gives the value that was removed, or the default value.
    V remove(K key) {
        bucket_t& bucket = buckets[bucket_of(key)];
        const auto found = find(bucket, key);
        if (found == bucket.end()) {
            return V();
        }
        V value = std::move(found->value);
        bucket.remove_node(found);
        return value;
    }

    void clear() {
        for (bucket_t& bucket : buckets) {
            bucket.clear();
        }
    }

private:
    static auto find(auto& bucket, K key) {
        return std::find_if(bucket.begin(), bucket.end(),
                            [key](const node_t& node) { return hash_key_tpl<K>::equal(node.key, key); });
    }

    V& add(K key, V value) { return buckets[bucket_of(key)].insert(node_t{key, std::move(value)}).value; }

    std::array<bucket_t, BUCKET_COUNT> buckets;
};

/// The key texts are not copied: each must outlive its entry.
template <typename V>
using string_hashmap_tpl = hashmap_tpl<const char*, V>;

template <typename K, typename V>
using int_hashmap_tpl = hashmap_tpl<K, V>;

template <typename K, typename V>
using hashmap_iterator_tpl = stepping_iterator_tpl<hashmap_tpl<K, V>>;
