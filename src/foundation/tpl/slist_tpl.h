#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <typeinfo>
#include <utility>

#include "foundation/utils/freelist.h"
#include "foundation/utils/log.h"

/// A singly linked list whose nodes come from the node allocator. It can be moved but not copied.
template <typename T>
class slist_tpl {
    struct node_t : pooled_t {
        node_t(node_t* next, T&& data) : next(next), data(std::move(data)) {}

        node_t* next;
        T data;
    };

    /// A node and its predecessor, so that the list can be changed at this place.
    template <typename Element>
    class position_tpl {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = Element*;
        using reference = Element&;

        position_tpl() = default;

        Element& operator*() const { return node->data; }
        Element* operator->() const { return &node->data; }
        bool operator==(const position_tpl& other) const { return node == other.node; }

        position_tpl& operator++() {
            previous = std::exchange(node, node->next);
            return *this;
        }

        position_tpl operator++(int) {
            const position_tpl before = *this;
            ++*this;
            return before;
        }

    private:
        friend class slist_tpl;
        position_tpl(node_t* node, node_t* previous) : node(node), previous(previous) {}

        node_t* node = nullptr;
        node_t* previous = nullptr;
    };

public:
    using value_type = T;
    using iterator = position_tpl<T>;
    using const_iterator = position_tpl<const T>;

    constexpr slist_tpl() = default;
    slist_tpl(slist_tpl&& other) noexcept { swap(other); }
    slist_tpl& operator=(slist_tpl&& other) noexcept {
        slist_tpl(std::move(other)).swap(*this);
        return *this;
    }
    ~slist_tpl() { clear(); }

    uint32_t get_count() const { return count; }
    bool empty() const { return head == nullptr; }

    iterator begin() { return {head, nullptr}; }
    iterator end() { return {nullptr, tail}; }
    const_iterator begin() const { return {head, nullptr}; }
    const_iterator end() const { return {nullptr, tail}; }

    /// Walks `index` nodes from the head.
    T& at(uint32_t index) { return node_at(index)->data; }
    const T& at(uint32_t index) const { return node_at(index)->data; }
    T& front() { return at(0); }
    const T& front() const { return at(0); }
    T& back() { return empty() ? at(0) : tail->data; }
    const T& back() const { return empty() ? at(0) : tail->data; }

    bool contains(const T& element) const { return std::find(begin(), end(), element) != end(); }

    /// Adds at the head.
    T& insert(T element) { return *insert_before(begin(), std::move(element)); }
    /// Adds at the tail.
    T& append(T element) { return *insert_before(end(), std::move(element)); }

    /// Adds at the head; false when an equal element is there already.
    bool insert_unique(const T& element) {
        if (contains(element)) {
            return false;
        }
        insert(element);
        return true;
    }

    /// Gives the position of the new element.
    iterator insert_before(iterator position, T element) {
        static_assert(freelist_t::has_size_class(sizeof(node_t)), "the node allocator has no list for this size");
        node_t* const previous = position.node != nullptr ? position.previous : tail;
        auto* node = new node_t(position.node, std::move(element));
        (previous != nullptr ? previous->next : head) = node;
        if (position.node == nullptr) {
            tail = node;
        }
        ++count;
        return {node, previous};
    }

    /// Gives the position of the following element.
    iterator remove_node(iterator position) {
        node_t* const next = position.node->next;
        (position.previous != nullptr ? position.previous->next : head) = next;
        if (next == nullptr) {
            tail = position.previous;
        }
        --count;
        delete position.node;
        return {next, position.previous};
    }

    T remove_first() {
        if (empty()) {
            dbg->fatal("slist_tpl<T>::remove_first()", "List of <%s> is empty", typeid(T).name());
        }
        T first = std::move(head->data);
        remove_node(begin());
        return first;
    }

    /// Removes the first equal element; false when there is none.
    bool remove(const T& element) {
        const iterator found = std::find(begin(), end(), element);
        if (found == end()) {
            return false;
        }
        remove_node(found);
        return true;
    }

    /// Removes every matching element.
    template <typename Predicate>
    void remove_if(Predicate matches) {
        for (iterator position = begin(); position != end();) {
            position = matches(*position) ? remove_node(position) : std::next(position);
        }
    }

    void clear() {
        while (!empty()) {
            remove_node(begin());
        }
    }

    void swap(slist_tpl& other) noexcept {
        std::swap(head, other.head);
        std::swap(tail, other.tail);
        std::swap(count, other.count);
    }

private:
    node_t* node_at(uint32_t index) const {
        if (index >= count) {
            dbg->fatal("slist_tpl<T>::at()", "<%s> index %d is out of bounds", typeid(T).name(), index);
        }
        return std::next(begin(), index).node;
    }

    node_t* head = nullptr;
    node_t* tail = nullptr;
    uint32_t count = 0;
};

/// A walk over a container that is advanced before every read. It has left an element behind by the time the element
/// is read, so the current one may be removed from the container on the way.
template <typename Container>
class stepping_iterator_tpl {
public:
    explicit stepping_iterator_tpl(const Container& container) : following(container.begin()), end(container.end()) {}

    /// False after the last element.
    bool next() {
        if (following == end) {
            return false;
        }
        current = &*following;
        ++following;
        return true;
    }

    const typename Container::value_type& get_current() const {
        if (current == nullptr) {
            dbg->fatal("class slist_iterator_tpl.get_current()", "Iteration: accesed lead!");
        }
        return *current;
    }

private:
    const typename Container::value_type* current = nullptr;
    typename Container::const_iterator following;
    typename Container::const_iterator end;
};

template <typename T>
using slist_iterator_tpl = stepping_iterator_tpl<slist_tpl<T>>;
