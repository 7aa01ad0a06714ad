/* Multi-key hash table: fixed-size items found by any of up to four text
 * keys (each key with a hash index of its own) and listed in the order they
 * were entered. */
#ifndef QMX_LOCATION_TABLE_H
#define QMX_LOCATION_TABLE_H

#include "qmx_export.h"

#ifdef __cplusplus
extern "C" {
#endif
QMX_BEGIN_API

/* Keys per item at most. */
#define TAB_MAX_KEYS 4

/* One key of one item. Every node of an item points at the same item copy;
 * a head node whose key is null is free. */
typedef struct TabNode {
    char *key;             /* owned copy of the key text, null when free */
    void *item;            /* the stored item, shared by the item's nodes */
    struct TabNode *next;  /* next node of the same slot's chain */
    struct TabNode *order; /* next item in entry order (key-1 nodes only) */
} TabNode;

/* The table. Every pointer in it points into storage the table owns; read
 * the fields, never change them. */
typedef struct TabTable {
    int nslots;                   /* hash slots per key */
    int item_size;                /* bytes per stored item */
    TabNode *cursor;              /* next node of the entry-order walk */
    TabNode *first;               /* first entered item's key-1 node */
    TabNode *last;                /* last entered item's key-1 node */
    int count;                    /* items entered */
    int nkeys;                    /* keys per item, 1 to TAB_MAX_KEYS */
    TabNode *slots[TAB_MAX_KEYS]; /* per key: nslots head nodes */
    void *store;                  /* internal: the storage behind the pointers */
} TabTable;

/* The slot of `text` (null counts as empty): h = (h * 257 + c) mod 35177
 * over its bytes c taken as signed, in unsigned 32-bit arithmetic, then
 * h mod nslots. 0 when the table has no slots. */
int TAB_key(const TabTable *table, const char *text);

/* Empties every field (no slots, no items, no storage); releases nothing,
 * so a created table must be cleared with TAB_clear instead. Returns 0. */
int TAB_init(TabTable *table);

/* TAB_init, then makes `nslots` slots (1 when fewer are asked for) for each
 * of `nkeys` keys, for items of `item_size` bytes. Returns 0; -1 when
 * memory runs out, when nkeys is not 1 to TAB_MAX_KEYS or item_size is
 * negative (the table then holds no slots). A table created before must be
 * released with TAB_clear first. */
int TAB_create(TabTable *table, int nslots, int item_size, int nkeys);

/* Stores a copy of the item_size bytes at `item` under exactly nkeys key
 * texts, passed after the item as `const char *` in key order (a null key
 * counts as empty). The table keeps its own copies of the item and of the
 * keys. Returns 0; -1 (nothing stored) when memory runs out or the table
 * has no slots or the item is null. */
int TAB_enter(TabTable *table, const void *item, ...);

/* The first item entered whose key number `key` (1 to nkeys) equals `text`
 * exactly (letter case counts); null when there is none, the table has no
 * slots or the key number is out of range. Points into the table. */
void *TAB_search(const TabTable *table, int key, const char *text);

/* As TAB_search, writing every matching item into out[0..max-1] in entry
 * order; returns how many were written (0 when max is 0 or less). */
int TAB_searches(const TabTable *table, int key, const char *text, void **out, int max);

/* Starts the entry-order walk. Returns 0. */
int TAB_first(TabTable *table);

/* The next item of the walk in entry order; null at the end and when the
 * table has no slots. */
void *TAB_next(TabTable *table);

/* Releases every node, key, item and slot array; the table then holds no
 * slots and no items until it is created again. Returns 0. */
int TAB_clear(TabTable *table);

QMX_END_API
#ifdef __cplusplus
}
#endif

#endif
