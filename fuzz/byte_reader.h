// Takes typed values from a fuzz input, front to back; past the end every value is the smallest allowed.
// (Our own, so the harnesses also build with gcc for the replay tests.)
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace fuzzing {

class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> data) : m_data(data) {}

  std::uint64_t bits(int count) {
    std::uint64_t v = 0;
    for (int i = 0; i < count; i += 8) v = v << 8 | (m_pos < m_data.size() ? m_data[m_pos++] : 0);
    return count >= 64 ? v : v & ((std::uint64_t{1} << count) - 1);
  }

  bool boolean() { return bits(8) & 1; }
  std::int32_t int32() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits(32))); }

  /// A value in [lo, hi], both included.
  std::int64_t range(std::int64_t lo, std::int64_t hi) {
    const std::uint64_t span = static_cast<std::uint64_t>(hi - lo);
    const std::uint64_t v = bits(span < 0x100 ? 8 : span < 0x10000 ? 16 : 32);
    return lo + static_cast<std::int64_t>(span == UINT64_MAX ? v : v % (span + 1));
  }

  /// Up to `max` bytes, fewer if the input ends.
  std::span<const std::uint8_t> bytes(std::size_t max) {
    const std::size_t n = m_pos + max <= m_data.size() ? max : m_data.size() - m_pos;
    auto out = m_data.subspan(m_pos, n);
    m_pos += n;
    return out;
  }

  /// The next `max` bytes (fewer if the input ends) without taking them.
  std::span<const std::uint8_t> peek(std::size_t max) const {
    const std::size_t n = m_pos + max <= m_data.size() ? max : m_data.size() - m_pos;
    return m_data.subspan(m_pos, n);
  }

  std::span<const std::uint8_t> rest() { return bytes(m_data.size() - m_pos); }
  std::size_t remaining() const { return m_data.size() - m_pos; }

 private:
  std::span<const std::uint8_t> m_data;
  std::size_t m_pos = 0;
};

}  // namespace fuzzing
