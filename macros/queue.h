#pragma once
// TQueue: first in, first out, of element blocks that the queue owns while it holds them.
// The macro player keeps the stored events of the macro being played in one.
#include <deque>
#include <memory>

template <class T>
class TQueue {
public:
    // Appends the block at the tail; the queue owns it from now on. A null block is not
    // taken: null is the answer of an empty queue.
    void Put(std::unique_ptr<T> block)
    {
        if (block != nullptr) blocks_.push_back(std::move(block));
    }
    // Hands the oldest block to the caller; nullptr when the queue is empty.
    std::unique_ptr<T> Get()
    {
        if (blocks_.empty()) return nullptr;
        std::unique_ptr<T> block = std::move(blocks_.front());
        blocks_.pop_front();
        return block;
    }
    // True after every Put until the last block has been taken out.
    bool NonEmpty() const { return !blocks_.empty(); }

private:
    std::deque<std::unique_ptr<T>> blocks_;
};
