/*
 * Pins down the order, the limits and the misuse results of the small containers: the keyed
 * priority queue, the heap, the ring, the unique queue, the array slice and the element list. Each
 * test fills one container with few enough items to follow by hand and compares what comes back,
 * in which order. Some misuse throws and some returns a default value, and the tests fix which is
 * which.
 */
#include "kernel/core/collections/ArraySlice.h"
#include "kernel/core/collections/CircularBuffer.h"
#include "kernel/core/collections/KeyedPriorityQueue.h"
#include "kernel/core/collections/ListElementContainer.h"
#include "kernel/core/collections/ListHeap.h"
#include "kernel/core/collections/UniqueQueue.h"
#include "tests/support/KernelTest.h"

#include <random>

namespace Orvane::Tests
{
namespace
{

using ContainerTest = KernelTest;
using Queue = KeyedPriorityQueue<char, char, int>;
using testing::ElementsAre;

// The key doubles as the value, so whatever the queue hands back tells which entry it was.
void Enqueue(Queue& queue, char key, int priority)
{
    queue.Enqueue(key, std::make_shared<char>(key), priority);
}

TEST_F(ContainerTest, QueueReportsEachChangeOfItsHead)
{
    Queue queue;
    std::vector<std::string> changes;
    // Each change becomes two characters, old head then new head, with '-' for none.
    const Queue::Subscriber note = [&](Queue&, const KeyedPriorityQueueEventArgs<char>& change) {
        const auto name = [](const Queue::Value& value) { return value ? *value : '-'; };
        changes.push_back({name(change.OldFirstElement()), name(change.NewFirstElement())});
    };
    queue.AddFirstElementChanged(note);
    Enqueue(queue, 'a', 5);
    Enqueue(queue, 'b', 5);
    // The lowest priority comes first, and among equals the newer entry goes ahead: b passes a at
    // 5, and c at 6 stays behind both without changing the head.
    Enqueue(queue, 'c', 6);
    EXPECT_THAT(queue.Keys(), ElementsAre('b', 'a', 'c'));
    // The filter is asked about entries of the given priority. It refuses b, so a is found; c
    // would pass the second filter but has priority 6.
    EXPECT_EQ(*queue.FindByPriority(5, [](char value) { return value != 'b'; }), 'a');
    EXPECT_EQ(queue.FindByPriority(5, [](char value) { return value == 'c'; }), nullptr);

    // Taking b out reports "-a", with no old head, whereas removing a later reports "a-". Removing
    // the unknown x or the non-head c reports nothing.
    EXPECT_EQ(*queue.Dequeue(), 'b');
    EXPECT_EQ(queue.Remove('x'), nullptr);
    queue.Remove('c');
    queue.Remove('a');
    EXPECT_EQ(queue.Dequeue(), nullptr);
    // Once unsubscribed, the note hears nothing of d, so the list of changes ends at four.
    queue.RemoveFirstElementChanged(note);
    Enqueue(queue, 'd', 1);
    EXPECT_THAT(changes, ElementsAre("-a", "ab", "-a", "a-"));
}

TEST_F(ContainerTest, QueueStaysInOrderThroughRemovalsFromItsMiddle)
{
    constexpr int count = 300;
    KeyedPriorityQueue<int, unsigned, unsigned> queue;
    // The generator has its default seed, so each run sees the same priorities. With 300 keys and
    // 100 possible values many are equal.
    std::minstd_rand random;
    for (int key = 0; key < count; ++key)
    {
        const auto priority = static_cast<unsigned>(random() % 100);
        queue.Enqueue(key, std::make_shared<unsigned>(priority), priority);
    }
    // Every second key goes, wherever it sits in the queue, which must leave the other 150 in
    // order.
    for (int key = 0; key < count; key += 2)
        queue.Remove(key);

    std::vector<unsigned> order;
    // The loop ends on a null pointer. A stored priority of 0 does not end it, as its pointer is
    // not null.
    while (const auto value = queue.Dequeue())
        order.push_back(*value);
    EXPECT_EQ(std::ssize(order), count / 2);
    EXPECT_TRUE(std::ranges::is_sorted(order));
}

TEST_F(ContainerTest, HeapPopsLowestFirstAndReportsMisuse)
{
    struct Birth
    {
        float time = 0.0f;
        char name = '-';
    };
    ListHeap<Birth> heap(AscendingBy(&Birth::time));
    // Two items share the time 1. They come out as a and then b, in the order of their pushes.
    for (const Birth birth : {Birth{3, 'd'}, {1, 'a'}, {2, 'c'}, {1, 'b'}})
        heap.Push(birth);
    std::string names;
    // The visit runs in the order of the pops and removes nothing, so the same four names follow
    // again.
    heap.ForEach([&](Birth birth) { names += birth.name; });
    EXPECT_EQ(names, "abcd");
    // One pop more than there are items: the fifth logs a message and returns a default Birth,
    // whose name is '-'. Get on the empty heap throws instead.
    for (int pops = 0; pops < 5; ++pops)
        names += heap.Pop().name;
    EXPECT_EQ(names, "abcdabcd-");
    EXPECT_EQ(m_Console.Count("Heap is empty!"), 1);

    EXPECT_THROW(heap.Get(0), std::out_of_range);
    EXPECT_THROW(ListHeap<int>(nullptr), std::invalid_argument);
    EXPECT_EQ(m_Console.Count("The heap item comparer cannot be null!"), 1);
}

TEST_F(ContainerTest, RingReadsNewestFirstAndWraps)
{
    CircularBuffer<int> ring(3);
    ring.Add(1);
    ring.Add(2);
    // Index 0 is the newest item. The third place has not been filled yet and reads as 0.
    EXPECT_THAT((std::array{ring.Length(), ring[0], ring[1], ring[2]}), ElementsAre(2, 2, 1, 0));
    for (const int item : {3, 4, 5})
        ring.Add(item);
    // After 3, 4 and 5 the ring holds 5, 4, 3 from newest to oldest. Indexes wrap both ways: 3 is
    // 0 again, and -1 is the oldest, at 2.
    EXPECT_THAT((std::array{ring.Length(), ring[0], ring[2], ring[3], ring[-1]}), ElementsAre(3, 5, 3, 5, 3));
    EXPECT_THROW(CircularBuffer<int>(0), std::invalid_argument);
}

TEST_F(ContainerTest, UniqueQueueKeepsTheFirstValueOfAKeyUntilItIsTaken)
{
    UniqueQueue<int, char> queue;
    const std::pair<int, char> items[] = {{9, 'a'}, {2, 'b'}, {9, 'c'}};
    // The second value for key 9 is dropped, not put in place of the first.
    queue.AddRange(items);
    EXPECT_FALSE(queue.Add(2, 'd'));

    std::string taken;
    char value = '?';
    while (queue.TryGet(value))
        taken += value;
    EXPECT_EQ(taken, "ab");
    // A failed TryGet also overwrites its output, here with 0, so the last value taken does not
    // survive the loop.
    EXPECT_EQ(value, 0);
    // Key 2 was refused above while b waited. Now that b has been taken, it is free again.
    EXPECT_TRUE(queue.Add(2, 'd'));
}

TEST_F(ContainerTest, SliceWritesThroughAndIsBoundedByItsArray)
{
    int array[5] = {};
    // The slice starts at array index 1 and counts two elements. The loop is held to those two,
    // but indexing is checked against the whole array: slice[3] is array[4], while slice[4] and
    // slice[-2] would be array[5] and array[-1] and throw.
    const ArraySlice<int> slice(array, 1, 2);
    for (int& element : slice)
        element = 7;
    slice[3] = 9;
    EXPECT_THAT(array, ElementsAre(0, 7, 7, 0, 9));
    EXPECT_THROW(slice[4], std::out_of_range);
    EXPECT_THROW(slice[-2], std::out_of_range);
}

TEST_F(ContainerTest, ElementListFindsTheFirstOfAnIdAndVisitsWhatIsAppended)
{
    struct Resource
    {
        int ID() const { return id; }

        int id = 0;
        int number = 0;
    };
    ListElementContainer<Resource> list;
    list.AddElement({7, 1});
    // Elements appended during the visit are visited too: 1 adds 2, 2 adds 3, and 3 adds none.
    // Without the limit the visit would not end.
    list.ForEach([&](Resource resource) {
        if (resource.number < 3)
            list.AddElement({7, resource.number + 1});
    });
    EXPECT_EQ(list.GetElementByID(7).number, 1);
    // An unknown id and an index outside the list give a default element, not an exception.
    EXPECT_EQ(list.GetElementByID(8).number, 0);
    EXPECT_EQ(list.GetElementByIndex(2).number, 3);
    EXPECT_EQ(list.GetElementByIndex(-1).number, 0);
}

} // namespace
} // namespace Orvane::Tests
