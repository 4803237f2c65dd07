// Fixed arrays whose every access is checked against their bounds; an index
// outside them stops with code 9 naming the line that formed the index.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "popwin/common/checked.hpp"

namespace popwin {

// Converts implicitly from any integer, so `winRow[level]` captures the place
// of that expression.
struct CheckedIndex {
  int value;
  Place at;
  constexpr CheckedIndex(int v, Place place = Place::Here()) : value(v), at(place) {}  // NOLINT
};

// What an array is made with when every element is written before it is
// read: nothing, so that a large one costs nothing to make.
struct LeftUnset {};

// Elements First..Last inclusive, zero at compile time unless made LeftUnset.
template <class T, int First, int Last>
class CheckedArray {
 public:
  static constexpr int kFirst = First;
  static constexpr int kLast = Last;

  constexpr CheckedArray() : elements_{} {}
  explicit CheckedArray(LeftUnset /*unset*/) {}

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
  // The index by value, in its parts: nothing of it needs to be in memory
  // unless the check fails.
  [[nodiscard]] static constexpr std::size_t Slot(CheckedIndex index) {
    const int value = index.value;
    if (value < First || value > Last) [[unlikely]] {
      detail::StopWith(ErrorCode::SubscriptOutOfRange, index.at.file, index.at.line,
                       index.at.function);
    }
    return static_cast<std::size_t>(value - First);
  }

  std::array<T, static_cast<std::size_t>(Last - First + 1)> elements_;
};

}  // namespace popwin
