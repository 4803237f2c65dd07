// The heap of both DOS runtimes: first fit over a list of free blocks kept in
// address order, so that a block given back merges with its neighbours and
// the heap does not wear into pieces over a long run. Every block starts
// with its size. What differs between the runtimes is the alignment and the
// largest request their address space can take.
#pragma once

#include <cstddef>

namespace popwin::dos {

template <std::size_t kAlign, std::size_t kLargest>
class FirstFitHeap {
 public:
  static constexpr std::size_t kHeader = kAlign;

  void Prepare(char* start, char* end) {
    auto* all = reinterpret_cast<FreeBlock*>(start);
    all->size = static_cast<std::size_t>(end - start);
    all->next = nullptr;
    freeList_ = all;
  }

  void* Allocate(std::size_t bytes) {
    if (bytes > kLargest) return nullptr;
    const std::size_t need = (bytes + kHeader + kAlign - 1) / kAlign * kAlign;
    for (FreeBlock** link = &freeList_; *link != nullptr; link = &(*link)->next) {
      FreeBlock* block = *link;
      if (block->size < need) continue;
      if (block->size - need >= sizeof(FreeBlock) + kAlign) {
        auto* rest = reinterpret_cast<FreeBlock*>(reinterpret_cast<char*>(block) + need);
        rest->size = block->size - need;
        rest->next = block->next;
        *link = rest;
        block->size = need;
      } else {
        *link = block->next;
      }
      return reinterpret_cast<char*>(block) + kHeader;
    }
    return nullptr;
  }

  void Release(void* pointer) {
    if (pointer == nullptr) return;
    FreeBlock* block = BlockOf(pointer);
    FreeBlock** link = &freeList_;
    while (*link != nullptr && *link < block) link = &(*link)->next;
    block->next = *link;
    *link = block;
    const auto endOf = [](FreeBlock* b) { return reinterpret_cast<char*>(b) + b->size; };
    if (block->next != nullptr && endOf(block) == reinterpret_cast<char*>(block->next)) {
      block->size += block->next->size;
      block->next = block->next->next;
    }
    if (link != &freeList_) {
      // The block before is the one whose `next` field `link` is.
      auto* before =
          reinterpret_cast<FreeBlock*>(reinterpret_cast<char*>(link) - offsetof(FreeBlock, next));
      if (endOf(before) == reinterpret_cast<char*>(block)) {
        before->size += block->size;
        before->next = block->next;
      }
    }
  }

  // The bytes a block given out can hold, which may be more than were asked.
  static std::size_t Capacity(void* pointer) { return BlockOf(pointer)->size - kHeader; }

 private:
  struct FreeBlock {
    std::size_t size;
    FreeBlock* next;
  };

  static FreeBlock* BlockOf(void* pointer) {
    return reinterpret_cast<FreeBlock*>(static_cast<char*>(pointer) - kHeader);
  }

  FreeBlock* freeList_ = nullptr;
};

}  // namespace popwin::dos
