#include "postal/byte_scan.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>

namespace qm::postal::scan {
namespace {

bool IsLowerAscii(char c) { return c >= 'a' && c <= 'z'; }

bool EqualsIgnoringAsciiCase(const char* text, std::string_view lowerNeedle) {
  for (std::size_t i = 0; i < lowerNeedle.size(); ++i) {
    const char n = lowerNeedle[i];
    const char t = IsLowerAscii(n) ? static_cast<char>(text[i] | 0x20) : text[i];
    if (t != n) return false;
  }
  return true;
}

// Masks over 64 bytes, bit i for p[i], in the processor's vectors: the baseline's
// 16-byte ones, or 32-byte ones where the processor has them.
#if defined(__x86_64__)
#define QM_TARGET_AVX2 __attribute__((target("avx2,popcnt")))
struct Sse2 {
  static std::uint64_t Equal64(const char* p, char a) {
    const __m128i b = _mm_set1_epi8(a);
    std::uint64_t mask = 0;
    for (int k = 0; k < 4; ++k) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
      mask |= std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, b)))} << (16 * k);
    }
    return mask;
  }
  static std::uint64_t LineEnds64(const char* p) {
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
    std::uint64_t mask = 0;
    for (int k = 0; k < 4; ++k) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
      const __m128i end = _mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf));
      mask |= std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(end))} << (16 * k);
    }
    return mask;
  }
  // Without the processor's own instruction, which the baseline lacks.
  static std::size_t Count(std::uint64_t m) {
    m = m - ((m >> 1) & 0x5555555555555555ULL);
    m = (m & 0x3333333333333333ULL) + ((m >> 2) & 0x3333333333333333ULL);
    m = (m + (m >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return static_cast<std::size_t>((m * 0x0101010101010101ULL) >> 56);
  }
};

struct Avx2 {
  QM_TARGET_AVX2 static std::uint64_t Equal64(const char* p, char a) {
    const __m256i b = _mm256_set1_epi8(a);
    const __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i hi = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
    return std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(lo, b)))} |
           std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(hi, b)))} << 32;
  }
  QM_TARGET_AVX2 static std::uint64_t LineEnds64(const char* p) {
    const __m256i cr = _mm256_set1_epi8('\r'), lf = _mm256_set1_epi8('\n');
    const __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i hi = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
    const __m256i endLo = _mm256_or_si256(_mm256_cmpeq_epi8(lo, cr), _mm256_cmpeq_epi8(lo, lf));
    const __m256i endHi = _mm256_or_si256(_mm256_cmpeq_epi8(hi, cr), _mm256_cmpeq_epi8(hi, lf));
    return std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(endLo))} |
           std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(endHi))} << 32;
  }
  QM_TARGET_AVX2 static std::size_t Count(std::uint64_t m) { return static_cast<std::size_t>(std::popcount(m)); }
};

std::atomic<bool> g_baselineOnly{false};

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
  return has && !g_baselineOnly.load(std::memory_order_relaxed);
}
#endif

// The needle of two bytes or more, exactly, from `i` on. Sixty-four places are tried at
// once by its first and last byte; the bytes between are compared only where both agree.
// Answers text.size() when the vectors reach the end without finding it; `i` is then
// where the rest is to be tried byte by byte.
template <class V>
std::size_t FindExactBlocks(std::string_view text, std::string_view needle, std::size_t& i) {
  const char* const base = text.data();
  const std::size_t size = text.size(), n = needle.size();
  for (; i + n - 1 + 64 <= size; i += 64) {
    for (std::uint64_t m = V::Equal64(base + i, needle.front()) & V::Equal64(base + i + n - 1, needle.back()); m != 0;
         m &= m - 1) {
      const std::size_t at = i + static_cast<std::size_t>(std::countr_zero(m));
      if (std::memcmp(base + at + 1, needle.data() + 1, n - 2) == 0) return at;
    }
  }
  return size;
}

// Lines that begin at [i, to), 64 bytes at a time; `afterEnd` tells whether the byte
// before `i` ends a line. The last stretch shorter than 64 bytes is read as a whole block
// when the text goes on that far, its bits beyond `to` dropped; `i` is left where the
// blocks stop.
template <class V>
std::size_t CountBlocks(std::string_view text, std::size_t& i, std::size_t to, std::uint64_t afterEnd) {
  const char* const base = text.data();
  std::size_t count = 0;
  for (; i < to && i + 64 <= text.size(); i += 64) {
    const std::uint64_t ends = V::LineEnds64(base + i);
    std::uint64_t starts = ~ends & ((ends << 1) | afterEnd);
    if (to - i < 64) {
      starts &= (std::uint64_t{1} << (to - i)) - 1;
      i = to;
      return count + V::Count(starts);
    }
    count += V::Count(starts);
    afterEnd = ends >> 63;
  }
  return count;
}

#if defined(__x86_64__)
QM_TARGET_AVX2 __attribute__((flatten)) std::size_t FindExactAvx2(std::string_view text, std::string_view needle,
                                                                   std::size_t& i) {
  return FindExactBlocks<Avx2>(text, needle, i);
}
QM_TARGET_AVX2 __attribute__((flatten)) std::size_t CountAvx2(std::string_view text, std::size_t& i, std::size_t to,
                                                               std::uint64_t afterEnd) {
  return CountBlocks<Avx2>(text, i, to, afterEnd);
}
#endif

std::size_t FindExact(std::string_view text, std::string_view needle, std::size_t from) {
  std::size_t i = from;
#if defined(__x86_64__)
  const std::size_t found = HasAvx2() ? FindExactAvx2(text, needle, i) : FindExactBlocks<Sse2>(text, needle, i);
  if (found < text.size()) return found;
#endif
  const char* const base = text.data();
  for (; i + needle.size() <= text.size(); ++i)
    if (base[i] == needle.front() && std::memcmp(base + i, needle.data(), needle.size()) == 0) return i;
  return text.size();
}

// The needle ignoring the case of its ASCII letters: the next place of its first byte in
// either case, then the rest compared.
std::size_t FindCaseless(std::string_view text, std::string_view needle, std::size_t from) {
  const char* const base = text.data();
  const std::size_t lastStart = text.size() - needle.size();
  const auto next = [&](char c, std::size_t at) {
    const void* found = at <= lastStart ? std::memchr(base + at, c, lastStart + 1 - at) : nullptr;
    return found ? static_cast<std::size_t>(static_cast<const char*>(found) - base) : text.size();
  };
  const char lower = needle[0];
  const char upper = IsLowerAscii(lower) ? static_cast<char>(lower - 'a' + 'A') : lower;
  std::size_t atLower = next(lower, from);
  std::size_t atUpper = upper == lower ? text.size() : next(upper, from);
  while (true) {
    const std::size_t at = std::min(atLower, atUpper);
    if (at >= text.size()) return text.size();
    if (EqualsIgnoringAsciiCase(base + at + 1, needle.substr(1))) return at;
    if (at == atLower)
      atLower = next(lower, at + 1);
    else
      atUpper = next(upper, at + 1);
  }
}

}  // namespace

std::size_t Find(std::string_view text, std::string_view needle, bool ignoreAsciiCase, std::size_t from) {
  const std::size_t n = needle.size();
  if (n == 0 || from > text.size() || text.size() - from < n) return text.size();
  if (ignoreAsciiCase) return FindCaseless(text, needle, from);
  if (n == 1) {
    const void* at = std::memchr(text.data() + from, needle[0], text.size() - from);
    return at ? static_cast<std::size_t>(static_cast<const char*>(at) - text.data()) : text.size();
  }
  return FindExact(text, needle, from);
}

void UseBaselineVectorsOnly(bool baseline) {
#if defined(__x86_64__)
  g_baselineOnly = baseline;
#else
  static_cast<void>(baseline);
#endif
}

std::size_t LineStart(std::string_view text, std::size_t at) {
  while (at > 0 && !IsLineEnd(text[at - 1])) --at;
  return at;
}

std::size_t LineEnd(std::string_view text, std::size_t at) {
  while (at < text.size() && !IsLineEnd(text[at])) ++at;
  return at;
}

std::size_t CountLineStarts(std::string_view text, std::size_t from, std::size_t to) {
  std::size_t count = 0, i = from;
  // Whether the byte before i ends a line (or there is none).
  const auto afterEnd = [&] { return i == 0 || IsLineEnd(text[i - 1]); };
#if defined(__x86_64__)
  const std::uint64_t before = afterEnd() ? 1 : 0;
  count += HasAvx2() ? CountAvx2(text, i, to, before) : CountBlocks<Sse2>(text, i, to, before);
#endif
  // What the blocks left at the end of the text.
  for (; i < to; ++i)
    if (!IsLineEnd(text[i]) && afterEnd()) ++count;
  return count;
}

}  // namespace qm::postal::scan
