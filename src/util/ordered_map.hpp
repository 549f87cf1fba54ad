#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tinfold::content {

// A map from name to value that keeps insertion order, as the records' JSON maps do
// (the catalogue's order of pictures is the order of the container's records).
// Lookups go through a hash index; erasing is linear, which the records can afford.
template <class V>
class OrderedMap {
 public:
  using Entry = std::pair<std::string, V>;

  std::size_t Size() const { return entries.size(); }
  bool Empty() const { return entries.empty(); }
  bool Contains(const std::string& key) const { return index.contains(key); }

  V* Find(const std::string& key) {
    auto it = index.find(key);
    return it == index.end() ? nullptr : &entries[it->second].second;
  }
  const V* Find(const std::string& key) const {
    auto it = index.find(key);
    return it == index.end() ? nullptr : &entries[it->second].second;
  }
  // Position of the key in insertion order.
  std::optional<std::size_t> IndexOf(const std::string& key) const {
    auto it = index.find(key);
    if (it == index.end()) return std::nullopt;
    return it->second;
  }

  // Replaces the value of a present key in place (keeping its position), else appends.
  V& Set(const std::string& key, V value) {
    if (V* present = Find(key)) return *present = std::move(value);
    index.emplace(key, entries.size());
    entries.emplace_back(key, std::move(value));
    return entries.back().second;
  }
  // The value of the key, appended with a default value when absent.
  V& operator[](const std::string& key) {
    if (V* present = Find(key)) return *present;
    return Set(key, V{});
  }

  bool Erase(const std::string& key) {
    auto it = index.find(key);
    if (it == index.end()) return false;
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(it->second));
    Reindex();
    return true;
  }
  // Removes every entry for which pred(key, value) holds; returns how many went.
  template <class Pred>
  std::size_t EraseIf(Pred pred) {
    auto before = entries.size();
    std::erase_if(entries, [&](Entry& e) { return pred(e.first, e.second); });
    if (entries.size() != before) Reindex();
    return before - entries.size();
  }
  void Clear() {
    entries.clear();
    index.clear();
  }

  const Entry& At(std::size_t position) const { return entries[position]; }
  auto begin() { return entries.begin(); }
  auto end() { return entries.end(); }
  auto begin() const { return entries.begin(); }
  auto end() const { return entries.end(); }

  bool operator==(const OrderedMap& other) const { return entries == other.entries; }

 private:
  void Reindex() {
    index.clear();
    for (std::size_t i = 0; i < entries.size(); ++i) index.emplace(entries[i].first, i);
  }

  std::vector<Entry> entries;
  std::unordered_map<std::string, std::size_t> index;
};

}  // namespace tinfold::content
