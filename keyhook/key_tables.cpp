#include "keyhook/key_tables.h"

#include <algorithm>
#include <atomic>

namespace keyhook {

namespace {

// One of the two places a pair of tables lives in.
struct TableSet {
    std::atomic<uint32_t>& commandKeyCount;
    std::atomic<uint32_t>& holdKeyCount;
    KeyEntry* holdKeys;
    KeyEntry* commandKeys;
};

TableSet Published(HookState& state)
{
    return {state.commandKeyCount, state.holdKeyCount, state.holdKeys, state.commandKeys};
}

TableSet Staged(HookState& state)
{
    return {state.staged.commandKeyCount, state.staged.holdKeyCount, state.staged.holdKeys, state.staged.commandKeys};
}

// Field by field with relaxed atomic stores: a reader may be scanning the
// entry (it notices through the sequence and discards what it read).
void StoreEntry(KeyEntry& to, const KeyEntry& from)
{
    std::atomic_ref<uint8_t>(to.fVirt).store(from.fVirt, std::memory_order_relaxed);
    std::atomic_ref<uint16_t>(to.key).store(from.key, std::memory_order_relaxed);
    std::atomic_ref<uint16_t>(to.cmd).store(from.cmd, std::memory_order_relaxed);
}

// Readers load each field on its own, so that a field written meanwhile is
// read whole (old or new); the sequence tells them whether to trust them.
template <class Field>
Field LoadField(Field& field)
{
    return std::atomic_ref<Field>(field).load(std::memory_order_relaxed);
}

void WriteTable(KeyEntry* to, std::atomic<uint32_t>& count, std::span<const KeyEntry> from)
{
    count.store(static_cast<uint32_t>(from.size()), std::memory_order_relaxed);
    for (size_t i = 0; i < from.size(); ++i)
        StoreEntry(to[i], from[i]);
}

// Only the replacing thread runs this, so it may read the published
// tables it is about to overwrite.
std::optional<uint16_t> HoldCommandOf(HookState& state, int32_t key)
{
    const uint32_t count = std::min(state.holdKeyCount.load(std::memory_order_relaxed), kMaxTableEntries);
    for (uint32_t i = 0; i < count; ++i)
        if (state.holdKeys[i].key == key)
            return state.holdKeys[i].cmd;
    return std::nullopt;
}

bool HoldsKey(std::span<const KeyEntry> holdKeys, int32_t key)
{
    return std::any_of(holdKeys.begin(), holdKeys.end(), [key](const KeyEntry& entry) { return entry.key == key; });
}

// Copies a pair of tables into `to` with the sequence odd, then makes it even
// again: readers meanwhile take the staged copy, and one that had already
// started on `to` finds the sequence changed.
void WritePublished(HookState& state, uint32_t evenSequence, std::span<const KeyEntry> commandKeys,
                    std::span<const KeyEntry> holdKeys)
{
    state.tableSequence.store(evenSequence + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    TableSet to = Published(state);
    WriteTable(to.commandKeys, to.commandKeyCount, commandKeys);
    WriteTable(to.holdKeys, to.holdKeyCount, holdKeys);
    state.tableSequence.store(evenSequence + 2, std::memory_order_release);
}

}  // namespace

std::optional<uint16_t> ReplaceTables(HookState& state, std::span<const KeyEntry> commandKeys,
                                      std::span<const KeyEntry> holdKeys)
{
    commandKeys = commandKeys.first(std::min<size_t>(commandKeys.size(), kMaxTableEntries));
    holdKeys = holdKeys.first(std::min<size_t>(holdKeys.size(), kMaxTableEntries));

    uint32_t sequence = state.tableSequence.load(std::memory_order_relaxed);
    if (sequence & 1) {
        // A replacement ended between its two copies (its process was
        // killed): the staged copy is whole, the published tables may not
        // be. Finish that replacement first.
        KeyEntry stagedCommand[kMaxTableEntries];
        KeyEntry stagedHold[kMaxTableEntries];
        TableSet staged = Staged(state);
        const uint32_t commandCount = std::min(staged.commandKeyCount.load(), kMaxTableEntries);
        const uint32_t holdCount = std::min(staged.holdKeyCount.load(), kMaxTableEntries);
        std::copy_n(staged.commandKeys, commandCount, stagedCommand);
        std::copy_n(staged.holdKeys, holdCount, stagedHold);
        WritePublished(state, sequence - 1, {stagedCommand, commandCount}, {stagedHold, holdCount});
        sequence += 1;
    }

    const int32_t held = state.heldKey.load(std::memory_order_acquire);
    const std::optional<uint16_t> heldCommand = held != 0 ? HoldCommandOf(state, held) : std::nullopt;

    // The staged copy first. Readers that took it during the previous
    // replacement (sequence odd then) find the sequence moved on; the fence
    // makes that move visible to any reader that sees one of these stores.
    std::atomic_thread_fence(std::memory_order_release);
    TableSet staged = Staged(state);
    WriteTable(staged.commandKeys, staged.commandKeyCount, commandKeys);
    WriteTable(staged.holdKeys, staged.holdKeyCount, holdKeys);
    WritePublished(state, sequence, commandKeys, holdKeys);

    if (held != 0 && !HoldsKey(holdKeys, held)) {
        int32_t expected = held;
        // Another process may have seen the release meanwhile; then it
        // reported it.
        if (state.heldKey.compare_exchange_strong(expected, 0, std::memory_order_acq_rel))
            return heldCommand;
    }
    return std::nullopt;
}

TableSnapshot::TableSnapshot(HookState& state)
    : state_(state), sequence_(state.tableSequence.load(std::memory_order_acquire))
{
    TableSet set = (sequence_ & 1) ? Staged(state) : Published(state);
    // Counts are never written above the limit; the clamp keeps a scan
    // inside the tables whatever a torn read gave.
    holdKeyCount_ = std::min(set.holdKeyCount.load(std::memory_order_relaxed), kMaxTableEntries);
    commandKeyCount_ = std::min(set.commandKeyCount.load(std::memory_order_relaxed), kMaxTableEntries);
    holdKeys_ = set.holdKeys;
    commandKeys_ = set.commandKeys;
}

bool TableSnapshot::StillWhole() const
{
    std::atomic_thread_fence(std::memory_order_acquire);
    return state_.tableSequence.load(std::memory_order_relaxed) == sequence_;
}

KeyEntry TableSnapshot::Entry(KeyTable table, uint32_t index) const
{
    KeyEntry& entry = Entries(table)[index];
    return {LoadField(entry.fVirt), LoadField(entry.key), LoadField(entry.cmd)};
}

std::optional<KeyEntry> TableSnapshot::FindFirst(KeyTable table, uint32_t key, std::optional<uint8_t> modifiers) const
{
    KeyEntry* entries = Entries(table);
    for (uint32_t i = 0, count = Count(table); i < count; ++i) {
        if (LoadField(entries[i].key) != key)
            continue;
        const uint8_t fVirt = LoadField(entries[i].fVirt);
        if (modifiers && fVirt != *modifiers)
            continue;
        return KeyEntry{fVirt, static_cast<uint16_t>(key), LoadField(entries[i].cmd)};
    }
    return std::nullopt;
}

}  // namespace keyhook
