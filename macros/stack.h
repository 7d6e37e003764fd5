#pragma once
// TStack: last in, first out, of element blocks that the stack owns while it holds them.
// The macro player keeps the queues of macros interrupted by a nested macro in one.
#include <memory>
#include <vector>

template <class T>
class TStack {
public:
    // Puts the block on top; the stack owns it from now on. A null block is not taken:
    // null is the answer of an empty stack.
    void Push(std::unique_ptr<T> block)
    {
        if (block != nullptr) blocks_.push_back(std::move(block));
    }
    // Hands the top block to the caller; nullptr when the stack is empty.
    std::unique_ptr<T> Pop()
    {
        if (blocks_.empty()) return nullptr;
        std::unique_ptr<T> block = std::move(blocks_.back());
        blocks_.pop_back();
        return block;
    }
    // True after every Push until the last block has been taken off.
    bool NonEmpty() const { return !blocks_.empty(); }

private:
    std::vector<std::unique_ptr<T>> blocks_;
};
