#pragma once
#include <string>
#include <string_view>

namespace qm {

// One entry of an enumeration's table: the value, the word the batch tool
// takes for it, and the caption the window shows. Each enumeration has one
// such table, in the order the window lists it, and every front end reads
// its words from there.
template <typename T>
struct NamedValue {
    T value;
    std::string_view key;      // "lanczos3"
    std::string_view caption;  // "Lanczos3"
};

// The entry whose key is `key`, or null.
template <typename Table>
const auto* findByKey(const Table& table, std::string_view key) {
    for (const auto& entry : table)
        if (entry.key == key) return &entry;
    return static_cast<decltype(&*std::begin(table))>(nullptr);
}

// The entry for `value`; every value has one.
template <typename Table, typename T>
const auto& entryFor(const Table& table, T value) {
    for (const auto& entry : table)
        if (entry.value == value) return entry;
    return *std::begin(table);
}

// One field of every entry in table order, `separator` between them.
template <typename Table, typename Field>
std::string joined(const Table& table, Field field, std::string_view separator = " ") {
    std::string text;
    for (const auto& entry : table) {
        if (!text.empty()) text += separator;
        text += entry.*field;
    }
    return text;
}

// The keys in table order: "none triangle ...".
template <typename Table>
std::string keysOf(const Table& table, std::string_view separator = " ") {
    std::string keys;
    for (const auto& entry : table) {
        if (!keys.empty()) keys += separator;
        keys += entry.key;
    }
    return keys;
}

}  // namespace qm
