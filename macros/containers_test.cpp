// The player's two containers: order, the empty answer, NonEmpty, and who frees a block.
#include <gtest/gtest.h>

#include "macros/queue.h"
#include "macros/stack.h"

namespace {

// A block that counts how many of its kind are alive.
struct TCounted {
    explicit TCounted(int v) : Value(v) { ++Alive; }
    ~TCounted() { --Alive; }
    int Value;
    static int Alive;
};
int TCounted::Alive = 0;

std::unique_ptr<TCounted> Block(int v) { return std::make_unique<TCounted>(v); }

TEST(MacroQueue, GivesBackInOrderThenNull)
{
    TQueue<TCounted> q;
    EXPECT_FALSE(q.NonEmpty());
    q.Put(Block(1));
    q.Put(Block(2));
    q.Put(Block(3));
    EXPECT_TRUE(q.NonEmpty());
    for (int expected : {1, 2, 3}) {
        auto b = q.Get();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->Value, expected);
    }
    EXPECT_FALSE(q.NonEmpty());
    EXPECT_EQ(q.Get(), nullptr);
    EXPECT_FALSE(q.NonEmpty());
    // Emptied, it starts anew.
    q.Put(Block(4));
    EXPECT_TRUE(q.NonEmpty());
    EXPECT_EQ(q.Get()->Value, 4);
    EXPECT_FALSE(q.NonEmpty());
    q.Put(nullptr);
    EXPECT_FALSE(q.NonEmpty());
}

TEST(MacroStack, GivesBackTheNewestFirstThenNull)
{
    TStack<TCounted> s;
    EXPECT_FALSE(s.NonEmpty());
    s.Push(Block(1));
    s.Push(Block(2));
    EXPECT_EQ(s.Pop()->Value, 2);
    EXPECT_TRUE(s.NonEmpty());
    EXPECT_EQ(s.Pop()->Value, 1);
    EXPECT_FALSE(s.NonEmpty());
    EXPECT_EQ(s.Pop(), nullptr);
    s.Push(nullptr);
    EXPECT_FALSE(s.NonEmpty());
}

TEST(MacroContainers, BlocksTakenOutBelongToTheCallerTheRestGoWithTheContainer)
{
    TCounted::Alive = 0;
    std::unique_ptr<TCounted> taken;
    {
        TStack<TQueue<TCounted>> stack;
        auto q = std::make_unique<TQueue<TCounted>>();
        q->Put(Block(1));
        q->Put(Block(2));
        stack.Push(std::move(q));
        auto q2 = std::make_unique<TQueue<TCounted>>();
        q2->Put(Block(3));
        taken = q2->Get();
        stack.Push(std::move(q2));
        EXPECT_EQ(TCounted::Alive, 3);
    }
    // The stack freed its queues and their blocks; the block taken out lives on.
    EXPECT_EQ(TCounted::Alive, 1);
    EXPECT_EQ(taken->Value, 3);
    taken.reset();
    EXPECT_EQ(TCounted::Alive, 0);
}

}  // namespace
