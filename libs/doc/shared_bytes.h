#pragma once
// An immutable byte buffer shared by reference count: copies share the bytes.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace quernel::doc {

class SharedBytes {
 public:
  SharedBytes() = default;
  explicit SharedBytes(std::vector<std::uint8_t> bytes)
      : bytes_(bytes.empty() ? nullptr : std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes))) {}

  // The bytes copied straight into the shared buffer: no vector is made and
  // moved from on the way (g++ 12 at -O3 warns of a free on the moved-from
  // one in a host's build).
  static SharedBytes copy_of(std::span<const std::uint8_t> bytes) { return filled(bytes.begin(), bytes.end()); }
  static SharedBytes copy_of(std::string_view text) {
    return filled(reinterpret_cast<const std::uint8_t*>(text.data()),
                  reinterpret_cast<const std::uint8_t*>(text.data()) + text.size());
  }

  std::span<const std::uint8_t> span() const {
    return bytes_ ? std::span<const std::uint8_t>(*bytes_) : std::span<const std::uint8_t>();
  }
  const std::uint8_t* data() const { return span().data(); }
  std::size_t size() const { return bytes_ ? bytes_->size() : 0; }
  bool empty() const { return size() == 0; }
  auto begin() const { return span().begin(); }
  auto end() const { return span().end(); }

  // The shared buffer itself (null when empty), for consumers that keep the
  // bytes alive beside the document without copying them.
  std::shared_ptr<const std::vector<std::uint8_t>> shared() const { return bytes_; }

  // Whether the two share one buffer (copies of each other).
  bool shares_with(const SharedBytes& other) const { return bytes_ == other.bytes_; }

  // By content: same length, same bytes.
  friend bool operator==(const SharedBytes& a, const SharedBytes& b) {
    if (a.bytes_ == b.bytes_) return true;
    const auto x = a.span();
    const auto y = b.span();
    return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin());
  }

 private:
  template <class It>
  static SharedBytes filled(It first, It last) {
    SharedBytes out;
    if (first != last) out.bytes_ = std::make_shared<const std::vector<std::uint8_t>>(first, last);
    return out;
  }

  // Null for the empty buffer.
  std::shared_ptr<const std::vector<std::uint8_t>> bytes_;
};

}  // namespace quernel::doc
