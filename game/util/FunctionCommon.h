// List helpers for any element type: copying, swapping two places, a random
// order drawn from the game's generator, and arrays to lists.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "game/util/Debug.h"
#include "game/util/GameServices.h"

namespace game {

template <class T>
class FunctionCommon {
public:
    FunctionCommon() = delete;

    // A shallow copy, same order.
    static std::vector<T> CloneList(const std::vector<T>& listObj) { return listObj; }

    // Swaps two places in place and returns the same list. An index outside
    // the list leaves it unchanged, with an error line.
    static std::vector<T>& SwapIndex(std::vector<T>& listSwap, int index1, int index2) {
        const int size = static_cast<int>(listSwap.size());
        if (index1 < 0 || index2 < 0 || index1 >= size || index2 >= size) {
            Debug::LogError("[FunctionCommon] SwapIndex: " + std::to_string(index1) + " or " +
                            std::to_string(index2) + " is outside a list of " +
                            std::to_string(size));
            return listSwap;
        }
        std::swap(listSwap[static_cast<std::size_t>(index1)],
                  listSwap[static_cast<std::size_t>(index2)]);
        return listSwap;
    }

    // A new list with the items in random order, every order equally likely;
    // `target` is left as it is.
    static std::vector<T> Swap(const std::vector<T>& target) {
        std::vector<std::size_t> indices(target.size());
        for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = i;
        std::vector<T> result;
        result.reserve(target.size());
        engine::IRandom& random = GameServices::Random();
        while (!indices.empty()) {
            const int left = static_cast<int>(indices.size());
            const int k = DrawIndex(random, left);
            result.push_back(target[indices[static_cast<std::size_t>(k)]]);
            indices.erase(indices.begin() + k);
        }
        return result;
    }

    static std::vector<T> ArrayToList(std::span<const T> array) {
        return std::vector<T>(array.begin(), array.end());
    }
    template <std::size_t N>
    static std::vector<T> ArrayToList(const T (&array)[N]) {
        return std::vector<T>(array, array + N);
    }

private:
    // r drawn from [0, 1000 × left), taken modulo left.
    static int DrawIndex(engine::IRandom& random, int left) {
        const long long wide = 1000LL * left;
        const int bound = wide > 0x7FFFFFFF ? left : static_cast<int>(wide);
        return random.RangeInt(0, bound) % left;
    }
};

}  // namespace game
