// Fixed arrays whose every access is checked against their bounds; an index
// outside them stops with code 9 naming the line that formed the index.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "common/error.hpp"

namespace popwin {

// Converts implicitly from any integer, so `winRow[level]` captures the place
// of that expression.
struct CheckedIndex {
  int value;
  Place at;
  constexpr CheckedIndex(int v, Place place = Place::Here()) : value(v), at(place) {}  // NOLINT
};

// Elements First..Last inclusive, zero at compile time.
template <class T, int First, int Last>
class CheckedArray {
 public:
  static constexpr int kFirst = First;
  static constexpr int kLast = Last;

  [[nodiscard]] constexpr T& operator[](CheckedIndex index) { return elements_[Slot(index)]; }
  [[nodiscard]] constexpr const T& operator[](CheckedIndex index) const {
    return elements_[Slot(index)];
  }

  // The run from one element to the end of the array: a buffer that carries
  // its own bounds. Only the first element's index is checked, as for a
  // reference to that element; users of the span stay inside it.
  [[nodiscard]] constexpr std::span<T> From(CheckedIndex index) {
    return std::span<T>(elements_).subspan(Slot(index));
  }

  constexpr void Fill(const T& value) { elements_.fill(value); }
  [[nodiscard]] constexpr std::span<const T> All() const { return elements_; }
  [[nodiscard]] constexpr std::span<T> All() { return elements_; }

 private:
  [[nodiscard]] static constexpr std::size_t Slot(const CheckedIndex& index) {
    if (index.value < First || index.value > Last) {
      RunError(ErrorCode::SubscriptOutOfRange, index.at);
    }
    return static_cast<std::size_t>(index.value - First);
  }

  std::array<T, static_cast<std::size_t>(Last - First + 1)> elements_{};
};

}  // namespace popwin
