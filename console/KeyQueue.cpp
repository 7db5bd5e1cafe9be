/*
 * One mutex guards both the queued keys and a running count of presses. pop() never waits; a pause
 * instead takes pressCount() and hands it to waitForPress(), so a press that lands between those
 * two calls still ends it.
 */
#include "console/KeyQueue.h"

namespace zaldor {

void KeyQueue::push(KeyPress key) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(key);
        ++presses_;
    }
    changed_.notify_all();
}

void KeyQueue::noteModifierPress() {
    {
        std::lock_guard lock(mutex_);
        ++presses_;
    }
    changed_.notify_all();
}

std::optional<KeyPress> KeyQueue::pop() {
    std::lock_guard lock(mutex_);
    if (queue_.empty()) return std::nullopt;
    KeyPress key = queue_.front();
    queue_.pop_front();
    return key;
}

bool KeyQueue::empty() const {
    std::lock_guard lock(mutex_);
    return queue_.empty();
}

std::size_t KeyQueue::size() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

void KeyQueue::clear() {
    std::lock_guard lock(mutex_);
    // The press count stays as it is: pauses compare against it, so dropping unread keys must not
    // disturb them.
    queue_.clear();
}

std::uint64_t KeyQueue::pressCount() const {
    std::lock_guard lock(mutex_);
    return presses_;
}

bool KeyQueue::waitForPress(std::uint64_t seen, std::chrono::steady_clock::time_point until) {
    std::unique_lock lock(mutex_);
    return changed_.wait_until(lock, until, [&] { return presses_ != seen; });
}

}  // namespace zaldor
