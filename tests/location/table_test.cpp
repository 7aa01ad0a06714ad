// Multi-key hash table: the hash, the chains behind each slot, one shared
// item copy per entry, entry order, exact key comparison and clearing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "location/table.h"

namespace {

// Payload stored in the table: n tells items apart in the checks, and text is a fixed 8-byte
// buffer, so a stored copy can be compared with the caller's object by content.
struct Item {
    int n;
    char text[8];
};

// Value-initialisation zeroes the whole Item, and strncpy copies at most 7 bytes, so text[7] stays
// zero; item(1, "abcdefghij") keeps "abcdefg".
Item item(int n, const char *text = "") {
    Item it{};
    it.n = n;
    std::strncpy(it.text, text, sizeof it.text - 1);
    return it;
}

// Maps a search result to its item number, with -1 for a null result, so both "found item 3" and
// "found nothing" are integer comparisons.
int n_of(const void *p) {
    return p != nullptr ? static_cast<const Item *>(p)->n : -1;
}

// A created table released at the end of the test.
struct Table {
    // The constructor creates the table with Item-sized entries and the destructor clears it;
    // copying is deleted so two wrappers never clear the same table.
    TabTable t;
    Table(int nslots, int nkeys) { EXPECT_EQ(TAB_create(&t, nslots, sizeof(Item), nkeys), 0); }
    ~Table() { TAB_clear(&t); }
    Table(const Table &) = delete;
    Table &operator=(const Table &) = delete;
};

TEST(TabKey, HashOfTexts) {
    // Hand calculation: h = (h * 257 + c) mod 35177 over the bytes taken as
    // signed, the sum in unsigned 32 bits; then h mod nslots.
    struct Row {
        const char *why;
        const char *text;
        int nslots;
        int slot;
    } rows[] = {
        {"one letter: 65", "A", 1000, 65},
        {"two letters: 65 * 257 + 66 = 16771", "AB", 100000, 16771},
        {"16771 mod 1000", "AB", 1000, 771},
        {"the empty text", "", 1000, 0},
        {"a null text counts as empty", nullptr, 1000, 0},
        {"byte 0xff is -1: 2^32 - 1 mod 35177 = 31480", "\xff", 100000, 31480},
        {"byte 0xe9 is -23: 65 * 257 - 23 = 16682", "A\xe9", 100000, 16682},
        {"one slot takes everything", "DEN", 1, 0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        // The slot is the hash reduced modulo the slot count fixed at creation, so each row needs
        // its own table.
        Table tab(row.nslots, 1);
        EXPECT_EQ(TAB_key(&tab.t, row.text), row.slot);
    }
    // TAB_init leaves a table without slots; TAB_key still answers, and returns 0 for any text.
    TabTable none;
    TAB_init(&none);
    EXPECT_EQ(TAB_key(&none, "AB"), 0) << "a table without slots";
}

// Key 1 is the first text passed to TAB_enter and key 2 the second; "DEN" is entered twice under
// key 1, by items 1 and 3.
TEST(TabTable, FirstEnteredWinsAndSearchesListsAllInEntryOrder) {
    Table tab(7, 2);
    const Item a = item(1), b = item(2), c = item(3);
    ASSERT_EQ(TAB_enter(&tab.t, &a, "DEN", "72565"), 0);
    ASSERT_EQ(TAB_enter(&tab.t, &b, "ATL", "72219"), 0);
    ASSERT_EQ(TAB_enter(&tab.t, &c, "DEN", "99999"), 0);
    EXPECT_EQ(tab.t.count, 3);

    EXPECT_EQ(n_of(TAB_search(&tab.t, 1, "DEN")), 1);
    EXPECT_EQ(n_of(TAB_search(&tab.t, 2, "99999")), 3);
    // "DEN" was only ever the first text, so the index of key 2 does not hold it.
    EXPECT_EQ(n_of(TAB_search(&tab.t, 2, "DEN")), -1) << "each key has its own index";

    void *out[5] = {};
    ASSERT_EQ(TAB_searches(&tab.t, 1, "DEN", out, 5), 2);
    EXPECT_EQ(n_of(out[0]), 1);
    EXPECT_EQ(n_of(out[1]), 3);
    // The count is capped by the room given: room 1 returns just the first match, and zero or
    // negative room returns 0.
    EXPECT_EQ(TAB_searches(&tab.t, 1, "DEN", out, 1), 1);
    EXPECT_EQ(TAB_searches(&tab.t, 1, "DEN", out, 0), 0);
    EXPECT_EQ(TAB_searches(&tab.t, 1, "DEN", out, -3), 0);
    EXPECT_EQ(TAB_searches(&tab.t, 1, "BOS", out, 5), 0);
}

// Key numbers run from 1 to the table's key count, here 2, so 0, negatives, 3, 4 and 5 all miss;
// texts must match byte for byte and in full.
TEST(TabTable, KeyNumbersOutsideTheTableAndCaseFindNothing) {
    Table tab(5, 2);
    const Item a = item(1);
    ASSERT_EQ(TAB_enter(&tab.t, &a, "Den", "72565"), 0);
    void *out[2];
    for (const int key : {0, -1, 3, 4, 5}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(TAB_search(&tab.t, key, "Den"), nullptr);
        EXPECT_EQ(TAB_searches(&tab.t, key, "Den", out, 2), 0);
    }
    EXPECT_EQ(TAB_search(&tab.t, 1, "DEN"), nullptr) << "letter case counts";
    EXPECT_EQ(TAB_search(&tab.t, 1, "den"), nullptr);
    EXPECT_EQ(TAB_search(&tab.t, 1, "De"), nullptr) << "a prefix is no match";
    EXPECT_EQ(TAB_search(&tab.t, 1, nullptr), nullptr);
    EXPECT_EQ(n_of(TAB_search(&tab.t, 1, "Den")), 1);
    // A null table gives a null result instead of a lookup.
    EXPECT_EQ(TAB_search(nullptr, 1, "Den"), nullptr);
}

TEST(TabTable, ChainsGrowBehindTheHeadNode) {
    // One slot: the first key sits in the head node, the later ones are
    // chained after it in entry order.
    Table tab(1, 1);
    const Item a = item(1), b = item(2), c = item(3);
    TAB_enter(&tab.t, &a, "a");
    TAB_enter(&tab.t, &b, "b");
    TAB_enter(&tab.t, &c, "c");
    // With a single slot, index 0 and 0 is the head node for key 1, which holds the first entered
    // key inline; later entries hang off next.
    const TabNode &head = tab.t.slots[0][0];
    ASSERT_NE(head.key, nullptr);
    EXPECT_STREQ(head.key, "a");
    ASSERT_NE(head.next, nullptr);
    EXPECT_STREQ(head.next->key, "b");
    ASSERT_NE(head.next->next, nullptr);
    EXPECT_STREQ(head.next->next->key, "c");
    EXPECT_EQ(head.next->next->next, nullptr);
    EXPECT_EQ(n_of(TAB_search(&tab.t, 1, "c")), 3);
    // The table's first and last pointers span this same chain: first is the head node and last
    // the third node.
    EXPECT_EQ(tab.t.first, &head);
    EXPECT_EQ(tab.t.last, head.next->next);
}

// One entry stores one copy of the item, and every key points at it: the three searches return the
// same pointer, and it differs from &a.
TEST(TabTable, OneOwnedItemCopySharedByAllKeys) {
    Table tab(11, 3);
    Item a = item(1, "abc");
    ASSERT_EQ(TAB_enter(&tab.t, &a, "k1", "k2", "k3"), 0);
    a.n = 99; // the table holds its own copy
    std::strcpy(a.text, "zzz");
    void *p1 = TAB_search(&tab.t, 1, "k1");
    ASSERT_NE(p1, nullptr);
    EXPECT_NE(p1, static_cast<void *>(&a));
    EXPECT_EQ(TAB_search(&tab.t, 2, "k2"), p1);
    EXPECT_EQ(TAB_search(&tab.t, 3, "k3"), p1);
    EXPECT_EQ(n_of(p1), 1);
    EXPECT_STREQ(static_cast<Item *>(p1)->text, "abc");

    // The keys are copies as well.
    std::string key = "volatile";
    const Item b = item(2);
    // After the entry the string is overwritten; finding "volatile" afterwards shows the table
    // kept its own bytes of the key text.
    ASSERT_EQ(TAB_enter(&tab.t, &b, key.c_str(), "x", "y"), 0);
    key = "changed!";
    EXPECT_EQ(n_of(TAB_search(&tab.t, 1, "volatile")), 2);
}

// Twenty items with keys repeating every 7 spread over 3 slots; TAB_first rewinds a cursor and
// TAB_next yields items in entry order across slots, then null at the end.
TEST(TabTable, WalkInEntryOrder) {
    Table tab(3, 2);
    std::vector<int> entered;
    for (int i = 0; i < 20; ++i) {
        const Item it = item(i);
        const std::string k = "S" + std::to_string(i % 7); // repeated keys
        ASSERT_EQ(TAB_enter(&tab.t, &it, k.c_str(), std::to_string(i).c_str()), 0);
        entered.push_back(i);
    }
    TAB_first(&tab.t);
    std::vector<int> walked;
    while (void *p = TAB_next(&tab.t))
        walked.push_back(n_of(p));
    EXPECT_EQ(walked, entered);
    EXPECT_EQ(TAB_next(&tab.t), nullptr) << "stays at the end";
    TAB_first(&tab.t);
    EXPECT_EQ(n_of(TAB_next(&tab.t)), 0) << "restarts";

    // A created table with no entries ends its walk at once.
    TabTable empty;
    ASSERT_EQ(TAB_create(&empty, 4, sizeof(Item), 1), 0);
    TAB_first(&empty);
    EXPECT_EQ(TAB_next(&empty), nullptr);
    TAB_clear(&empty);
}

// Clearing sets count and nslots to 0, so the cursor set by TAB_first yields nothing, and entering
// fails until TAB_create is called on the same struct again.
TEST(TabTable, ClearLeavesNothingAndCreateWorksAgain) {
    TabTable t;
    ASSERT_EQ(TAB_create(&t, 5, sizeof(Item), 2), 0);
    const Item a = item(1);
    ASSERT_EQ(TAB_enter(&t, &a, "A", "1"), 0);
    TAB_first(&t);
    EXPECT_EQ(TAB_clear(&t), 0);
    EXPECT_EQ(t.count, 0);
    EXPECT_EQ(t.nslots, 0);
    EXPECT_EQ(TAB_search(&t, 1, "A"), nullptr);
    EXPECT_EQ(TAB_next(&t), nullptr);
    EXPECT_EQ(TAB_enter(&t, &a, "A", "1"), -1) << "a cleared table takes nothing";
    EXPECT_EQ(TAB_clear(&t), 0) << "clearing twice is harmless";

    ASSERT_EQ(TAB_create(&t, 5, sizeof(Item), 2), 0);
    const Item b = item(2);
    ASSERT_EQ(TAB_enter(&t, &b, "A", "1"), 0);
    EXPECT_EQ(n_of(TAB_search(&t, 1, "A")), 2);
    EXPECT_EQ(t.count, 1);
    TAB_clear(&t);
}

// Slot counts below 1 become 1; key counts must lie between 1 and 4; a negative item size fails
// and a zero one is accepted; a failed create leaves nslots at 0.
TEST(TabTable, CreateArguments) {
    struct Row {
        const char *why;
        int nslots, item_size, nkeys;
        int result, slots;
    } rows[] = {
        {"no slots asked for: one slot", 0, 8, 1, 0, 1},
        {"negative slot count: one slot", -5, 8, 1, 0, 1},
        {"four keys", 3, 8, 4, 0, 3},
        {"five keys", 3, 8, 5, -1, 0},
        {"no keys", 3, 8, 0, -1, 0},
        {"negative item size", 3, -1, 1, -1, 0},
        {"items of no bytes", 3, 0, 1, 0, 3},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        TabTable t;
        EXPECT_EQ(TAB_create(&t, row.nslots, row.item_size, row.nkeys), row.result);
        EXPECT_EQ(t.nslots, row.slots);
        if (row.result == 0) {
            const Item a = item(7);
            // TAB_enter takes one text per key; four texts cover the largest key count among the
            // rows, and search checks key 1's "x".
            EXPECT_EQ(TAB_enter(&t, &a, "x", "y", "z", "w"), 0);
            EXPECT_NE(TAB_search(&t, 1, "x"), nullptr);
        } else {
            EXPECT_EQ(TAB_search(&t, 1, "x"), nullptr);
        }
        TAB_clear(&t);
    }
    EXPECT_EQ(TAB_create(nullptr, 3, 8, 1), -1);

    TabTable t;
    TAB_init(&t);
    const Item a = item(1);
    // A table that was only initialised refuses entries and finds nothing, so TAB_init is enough
    // to make later calls return failure.
    EXPECT_EQ(TAB_enter(&t, &a, "x"), -1) << "never created";
    EXPECT_EQ(TAB_search(&t, 1, "x"), nullptr);
    ASSERT_EQ(TAB_create(&t, 3, sizeof(Item), 1), 0);
    EXPECT_EQ(TAB_enter(&t, nullptr, "x"), -1) << "no item";
    // A null key text is stored as the empty text, so the search for "" finds it.
    EXPECT_EQ(TAB_enter(&t, &a, nullptr), 0) << "a null key counts as empty";
    EXPECT_EQ(n_of(TAB_search(&t, 1, "")), 1);
    TAB_clear(&t);
}

// Key 1 starts with a byte from 0x80 to 0xFF, negative as a signed byte in the hash, and key 2
// starts with the control byte 0x01.
TEST(TabTable, ManyItemsAndOddBytesStayFindable) {
    // 5000 items in 13 slots: long chains, every key still found with its
    // own item; keys with bytes above 127 and control bytes included.
    Table tab(13, 2);
    for (int i = 0; i < 5000; ++i) {
        const Item it = item(i);
        std::string k1 = "\xe9k" + std::to_string(i);
        // i % 128 cycles the first byte over all 128 high values, so for example item 130 starts
        // with 0x82.
        k1[0] = static_cast<char>(0x80 + i % 128);
        const std::string k2 = "\x01" + std::to_string(i * 7);
        ASSERT_EQ(TAB_enter(&tab.t, &it, k1.c_str(), k2.c_str()), 0);
    }
    EXPECT_EQ(tab.t.count, 5000);
    for (int i = 0; i < 5000; i += 37) {
        std::string k1 = "\xe9k" + std::to_string(i);
        k1[0] = static_cast<char>(0x80 + i % 128);
        EXPECT_EQ(n_of(TAB_search(&tab.t, 1, k1.c_str())), i);
        EXPECT_EQ(n_of(TAB_search(&tab.t, 2, ("\x01" + std::to_string(i * 7)).c_str())), i);
    }
    // A 10000-byte key must be stored and compared whole to be found.
    const std::string long_key(10000, 'q');
    const Item it = item(-5);
    ASSERT_EQ(TAB_enter(&tab.t, &it, long_key.c_str(), ""), 0);
    EXPECT_NE(TAB_search(&tab.t, 1, long_key.c_str()), nullptr);
}

// Entering appends behind the chain's last node without walking the chain;
// the duplicates of a key must still come back first-entered first, in a
// chain shared with other keys, and a table created again after clearing
// starts its chains afresh.
TEST(TabTable, DuplicatesKeepEntryOrderInLongChains) {
    struct Row {
        const char *why;
        int nslots;
    };
    const Row rows[] = {{"one slot: every key in one chain", 1}, {"seven slots", 7}};
    // 3000 divides by 3 and by 5, so exactly 1000 items share 99999 and 600 share DUP.
    constexpr int kItems = 3000;
    for (const Row &r : rows) {
        SCOPED_TRACE(r.why);
        Table tab(r.nslots, 2);
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            // Round 1 clears and recreates the same struct, so the chains are built again from
            // empty; the wrapper's destructor later clears this second table.
            if (round == 1) {
                TAB_clear(&tab.t);
                ASSERT_EQ(TAB_create(&tab.t, r.nslots, sizeof(Item), 2), 0);
            }
            // Every third item shares the WMO text 99999, every fifth the
            // identifier DUP; the rest are distinct.
            for (int i = 0; i < kItems; ++i) {
                const Item it = item(i);
                const std::string k1 = i % 5 == 0 ? "DUP" : "S" + std::to_string(i);
                const std::string k2 = i % 3 == 0 ? "99999" : std::to_string(10000 + i);
                ASSERT_EQ(TAB_enter(&tab.t, &it, k1.c_str(), k2.c_str()), 0);
            }
            std::vector<void *> out(kItems);
            // The room is kItems, more than any count of matches, so nothing is cut off; the j-th
            // match must be item 3j, for example 0, 3, 6.
            ASSERT_EQ(TAB_searches(&tab.t, 2, "99999", out.data(), kItems), kItems / 3);
            for (int j = 0; j < kItems / 3; ++j)
                ASSERT_EQ(n_of(out[static_cast<size_t>(j)]), 3 * j);
            ASSERT_EQ(TAB_searches(&tab.t, 1, "DUP", out.data(), kItems), kItems / 5);
            for (int j = 0; j < kItems / 5; ++j)
                ASSERT_EQ(n_of(out[static_cast<size_t>(j)]), 5 * j);
            EXPECT_EQ(n_of(TAB_search(&tab.t, 2, "99999")), 0);
            EXPECT_EQ(n_of(TAB_search(&tab.t, 1, "DUP")), 0);
            // 2999 % 5 is 4, so item 2999 keeps S2999; 12998 is 10000 + 2998 and 2998 % 3 is 1, so
            // that item keeps its own WMO text.
            EXPECT_EQ(n_of(TAB_search(&tab.t, 1, "S2999")), 2999);
            EXPECT_EQ(n_of(TAB_search(&tab.t, 2, "12998")), 2998);
            // With one slot the chain of key 1 is the entry order itself.
            if (r.nslots == 1) {
                int n = 0;
                // With one slot every key-1 node sits in one chain, so following next from the
                // head visits items 0 to 2999 in order, DUP entries included.
                for (const TabNode *node = &tab.t.slots[0][0]; node != nullptr; node = node->next)
                    ASSERT_EQ(n_of(node->item), n++);
                EXPECT_EQ(n, kItems);
            }
        }
    }
}

} // namespace
