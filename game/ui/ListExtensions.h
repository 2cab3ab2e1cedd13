#pragma once
// List helpers: take from either end, shuffle in place.
#include <utility>
#include <vector>

#include "engine/core/Random.h"

struct ListExtensions {
    /// Removes and returns the last element; the type's default when the list is empty.
    template <class T>
    static T Pop(std::vector<T>& list) {
        if (list.empty()) return T{};
        T last = std::move(list.back());
        list.pop_back();
        return last;
    }

    /// Removes and returns the first element; the type's default when the list is empty.
    template <class T>
    static T Shift(std::vector<T>& list) {
        if (list.empty()) return T{};
        T first = std::move(list.front());
        list.erase(list.begin());
        return first;
    }

    /// Shuffles in place: each index i swaps with a random index in [i, count).
    template <class T>
    static std::vector<T>& Randomize(std::vector<T>& list) {
        const int count = static_cast<int>(list.size());
        for (int i = 0; i < count; ++i) {
            const int j = Random::Range(i, count);
            std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
        }
        return list;
    }
};
