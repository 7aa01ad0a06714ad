// Multi-key hash table: per key an array of head nodes with chains behind
// them, one owned item copy per entry shared by all of its key nodes, and
// the key-1 nodes linked in entry order.
//
// The C record exposes plain pointers; what they point at lives in one
// Storage object owned by the table (its `store` field): the head arrays,
// the chained nodes (a deque, so their addresses never move) and an arena
// for the key texts and the item copies. TAB_clear releases it in one go.
#include "location/table.h"

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

namespace {

constexpr uint32_t kHashModulus = 35177; // the table's prime modulus of the hash
constexpr uint32_t kHashFactor = 257;

// Bump allocation from large blocks: entering a station costs no allocation
// of its own, and everything goes at once when the table is cleared.
class Arena {
  public:
    // `n` bytes aligned for any item; throws std::bad_alloc.
    char *take(size_t n, size_t align) {
        size_t at = (used_ + align - 1) / align * align;
        if (blocks_.empty() || at + n > size_) {
            const size_t size = n > kBlock ? n : kBlock;
            blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
            size_ = size;
            at = 0;
        }
        used_ = at + n;
        return blocks_.back().get() + at;
    }

  private:
    static constexpr size_t kBlock = 64 * 1024;
    std::vector<std::unique_ptr<char[]>> blocks_;
    size_t used_ = 0;
    size_t size_ = 0;
};

// `tails` holds, per key and slot, the last node of the slot's chain (the
// head itself while nothing is chained behind it): a key is appended there
// without walking the chain, which made entering n items that share a key
// cost n^2 / 2 steps.
struct Storage {
    std::vector<TabNode> heads[TAB_MAX_KEYS];
    std::vector<TabNode *> tails[TAB_MAX_KEYS];
    std::deque<TabNode> chained;
    Arena bytes;
};

Storage *storage_of(const TabTable *table) {
    return static_cast<Storage *>(table->store);
}

bool has_slots(const TabTable *table) {
    return table != nullptr && table->nslots > 0 && table->store != nullptr;
}

uint32_t slot_of(std::string_view text, int nslots) {
    uint32_t h = 0;
    for (const char c : text) {
        // A byte above 127 is a negative character: its sum wraps modulo 2^32.
        const auto signed_c = static_cast<int32_t>(static_cast<signed char>(c));
        h = (h * kHashFactor + static_cast<uint32_t>(signed_c)) % kHashModulus;
    }
    return h % static_cast<uint32_t>(nslots);
}

// The head node of the slot of `text` for key number `key` (1-based), or
// null for a request the table cannot answer.
const TabNode *head_of(const TabTable *table, int key, const char *text) {
    if (!has_slots(table) || text == nullptr || key < 1 || key > table->nkeys) return nullptr;
    return &table->slots[key - 1][slot_of(text, table->nslots)];
}

// Walks one chain from its head up to the first free node, calling
// `found(item)` for every node whose key equals the text exactly, until it
// returns false.
template <typename Found> void walk_matches(const TabNode *node, const char *text, Found found) {
    for (; node != nullptr && node->key != nullptr; node = node->next) {
        if (std::strcmp(node->key, text) == 0 && !found(node->item)) return;
    }
}

// The node that takes the key: the free head, or a new node that `attach`
// will link at the end of the chain. (A chained node is never free: nodes
// are only linked with their key and the table removes no item, so the
// first free node of a chain can only be its head.)
struct Place {
    TabNode *node = nullptr;
    TabNode *attach = nullptr; // the chain's last node when `node` is new
    TabNode **tail = nullptr;  // where the chain's last node is kept
};

Place find_place(Storage &st, int key, uint32_t slot, TabNode *head) {
    if (head->key == nullptr) return {head, nullptr, nullptr};
    TabNode **tail = &st.tails[key][slot];
    return {&st.chained.emplace_back(), *tail, tail};
}

char *copy_text(Arena &arena, std::string_view text) {
    char *p = arena.take(text.size() + 1, 1);
    if (!text.empty()) std::memcpy(p, text.data(), text.size());
    p[text.size()] = '\0';
    return p;
}

int enter_keys(TabTable *table, const void *item, const char *const *keys) {
    if (!has_slots(table) || item == nullptr) return -1;
    Storage &st = *storage_of(table);
    const int nkeys = table->nkeys;
    Place places[TAB_MAX_KEYS];
    char *key_copies[TAB_MAX_KEYS] = {};
    char *item_copy = nullptr;
    try {
        // Every allocation first: a failure leaves the chains as they were
        // (a node made but not linked is only released with the table). Each
        // key has slot arrays of its own, so the places cannot collide.
        for (int k = 0; k < nkeys; ++k) {
            const char *text = keys[k] != nullptr ? keys[k] : "";
            const uint32_t slot = slot_of(text, table->nslots);
            places[k] = find_place(st, k, slot, &table->slots[k][slot]);
            key_copies[k] = copy_text(st.bytes, text);
        }
        item_copy = st.bytes.take(static_cast<size_t>(table->item_size), alignof(std::max_align_t));
    } catch (const std::bad_alloc &) {
        return -1;
    }
    if (table->item_size > 0) std::memcpy(item_copy, item, static_cast<size_t>(table->item_size));
    for (int k = 0; k < nkeys; ++k) {
        TabNode *n = places[k].node;
        n->key = key_copies[k];
        n->item = item_copy;
        if (places[k].attach != nullptr) {
            places[k].attach->next = n;
            *places[k].tail = n;
        }
    }
    TabNode *first_key = places[0].node;
    first_key->order = nullptr;
    if (table->count == 0)
        table->first = first_key;
    else
        table->last->order = first_key;
    table->last = first_key;
    ++table->count;
    return 0;
}

} // namespace

extern "C" {

int TAB_key(const TabTable *table, const char *text) {
    if (table == nullptr || table->nslots <= 0) return 0;
    return static_cast<int>(slot_of(text != nullptr ? text : "", table->nslots));
}

int TAB_init(TabTable *table) {
    if (table == nullptr) return 0;
    *table = TabTable{};
    return 0;
}

int TAB_create(TabTable *table, int nslots, int item_size, int nkeys) {
    if (table == nullptr) return -1;
    TAB_init(table);
    if (nkeys < 1 || nkeys > TAB_MAX_KEYS || item_size < 0) return -1;
    const int slots = nslots > 0 ? nslots : 1;
    try {
        auto st = std::make_unique<Storage>();
        for (int k = 0; k < nkeys; ++k)
            st->heads[k].assign(static_cast<size_t>(slots),
                                TabNode{nullptr, nullptr, nullptr, nullptr});
        for (int k = 0; k < nkeys; ++k) {
            table->slots[k] = st->heads[k].data();
            st->tails[k].resize(static_cast<size_t>(slots));
            for (size_t i = 0; i < st->tails[k].size(); ++i)
                st->tails[k][i] = &st->heads[k][i];
        }
        table->store = st.release();
    } catch (const std::bad_alloc &) {
        TAB_init(table);
        return -1;
    }
    table->nslots = slots;
    table->item_size = item_size;
    table->nkeys = nkeys;
    return 0;
}

int TAB_enter(TabTable *table, const void *item, ...) {
    if (!has_slots(table)) return -1;
    const char *keys[TAB_MAX_KEYS] = {};
    va_list ap;
    va_start(ap, item);
    for (int k = 0; k < table->nkeys; ++k)
        keys[k] = va_arg(ap, const char *);
    va_end(ap);
    return enter_keys(table, item, keys);
}

void *TAB_search(const TabTable *table, int key, const char *text) {
    void *hit = nullptr;
    walk_matches(head_of(table, key, text), text, [&](void *item) {
        hit = item;
        return false;
    });
    return hit;
}

int TAB_searches(const TabTable *table, int key, const char *text, void **out, int max) {
    if (out == nullptr || max <= 0) return 0;
    int n = 0;
    walk_matches(head_of(table, key, text), text, [&](void *item) {
        out[n++] = item;
        return n < max;
    });
    return n;
}

int TAB_first(TabTable *table) {
    if (table != nullptr) table->cursor = table->first;
    return 0;
}

void *TAB_next(TabTable *table) {
    if (!has_slots(table) || table->cursor == nullptr) return nullptr;
    void *item = table->cursor->item;
    table->cursor = table->cursor->order;
    return item;
}

int TAB_clear(TabTable *table) {
    if (table == nullptr) return 0;
    delete storage_of(table);
    TAB_init(table);
    return 0;
}

} // extern "C"
