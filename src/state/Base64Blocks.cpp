#include "Base64Blocks.h"

#include <array>
#include <cstring>
#include <memory>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    #include <immintrin.h>
    #define TOVREL_BASE64_SSSE3 1
#else
    #define TOVREL_BASE64_SSSE3 0
#endif

namespace Base64Blocks
{
namespace
{
constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The characters of every 12-bit value, two at a time.
const std::array<std::array<char, 2>, 4096>& characterPairs()
{
    static const auto table = []
    {
        std::array<std::array<char, 2>, 4096> t {};

        for (size_t i = 0; i < t.size(); ++i)
            t[i] = { alphabet[i >> 6], alphabet[i & 63] };

        return t;
    }();

    return table;
}

// The twelve bits of two characters, indexed by the two bytes as they lie in memory.
const std::array<std::uint16_t, 65536>& bitPairs()
{
    static const auto table = []
    {
        std::array<int, 256> values {};

        for (int i = 0; i < 64; ++i)
            values[static_cast<unsigned char> (alphabet[i])] = i;

        auto t = std::make_unique<std::array<std::uint16_t, 65536>>();

        for (unsigned a = 0; a < 256; ++a)
            for (unsigned b = 0; b < 256; ++b)
            {
                const std::uint8_t pair[2] { static_cast<std::uint8_t> (a), static_cast<std::uint8_t> (b) };
                std::uint16_t key;
                std::memcpy (&key, pair, sizeof (key));
                (*t)[key] = static_cast<std::uint16_t> ((values[a] << 6) | values[b]);
            }

        return t;
    }();

    return *table;
}

#if TOVREL_BASE64_SSSE3
// Sixteen characters to twelve bytes (the last four of the store are zero), and twelve bytes to
// sixteen characters, with byte shuffles; the standard vector forms of base64.
__attribute__ ((target ("ssse3"))) void decodeBlocks (const unsigned char*& chars, size_t& groups, std::uint8_t*& bytes) noexcept
{
    const auto shifts = _mm_setr_epi8 (0, 0, 19, 4, -65, -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0);
    const auto order = _mm_setr_epi8 (2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);

    // Each store writes sixteen bytes for the block's twelve: the loop stops while two groups
    // are still to come, so the four spare bytes land where those go.
    for (; groups >= 6; groups -= 4, chars += 16, bytes += 12)
    {
        const auto in = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (chars));
        const auto high = _mm_and_si128 (_mm_srli_epi32 (in, 4), _mm_set1_epi8 (0x0f));
        // '+' and '/' share a high nibble; '/' moves 3 less.
        const auto slash = _mm_and_si128 (_mm_cmpeq_epi8 (in, _mm_set1_epi8 ('/')), _mm_set1_epi8 (-3));
        const auto values = _mm_add_epi8 (in, _mm_add_epi8 (_mm_shuffle_epi8 (shifts, high), slash));
        const auto pairs = _mm_maddubs_epi16 (values, _mm_set1_epi32 (0x01400140));
        const auto groupBits = _mm_madd_epi16 (pairs, _mm_set1_epi32 (0x00011000));
        _mm_storeu_si128 (reinterpret_cast<__m128i*> (bytes), _mm_shuffle_epi8 (groupBits, order));
    }
}

__attribute__ ((target ("ssse3"))) void encodeBlocks (const std::uint8_t*& bytes, size_t& groups, char*& chars) noexcept
{
    const auto spread = _mm_setr_epi8 (1, 0, 2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10);
    const auto offsets = _mm_setr_epi8 ('a' - 26, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52,
                                        '0' - 52, '0' - 52, '0' - 52, '+' - 62, '/' - 63, 'A', 0, 0);

    // Each load reads sixteen bytes for the block's twelve: the loop stops while two groups are
    // still to come, so the four spare bytes are theirs.
    for (; groups >= 6; groups -= 4, bytes += 12, chars += 16)
    {
        const auto in = _mm_shuffle_epi8 (_mm_loadu_si128 (reinterpret_cast<const __m128i*> (bytes)), spread);
        const auto high = _mm_mulhi_epu16 (_mm_and_si128 (in, _mm_set1_epi32 (0x0fc0fc00)), _mm_set1_epi32 (0x04000040));
        const auto low = _mm_mullo_epi16 (_mm_and_si128 (in, _mm_set1_epi32 (0x003f03f0)), _mm_set1_epi32 (0x01000010));
        const auto indices = _mm_or_si128 (high, low);
        // 0..25 pick offset 13 ('A'), 26..51 offset 0, 52..63 offsets 1..12.
        auto pick = _mm_subs_epu8 (indices, _mm_set1_epi8 (51));
        pick = _mm_or_si128 (pick, _mm_and_si128 (_mm_cmpgt_epi8 (_mm_set1_epi8 (26), indices), _mm_set1_epi8 (13)));
        const auto out = _mm_add_epi8 (_mm_shuffle_epi8 (offsets, pick), indices);
        _mm_storeu_si128 (reinterpret_cast<__m128i*> (chars), out);
    }
}

bool hasShuffles() noexcept
{
    static const bool has = []
    {
        __builtin_cpu_init();
        return __builtin_cpu_supports ("ssse3") != 0;
    }();

    return has;
}
#endif
} // namespace

void decodeEachGroup (const unsigned char* chars, size_t groups, std::uint8_t* bytes) noexcept
{
    const auto* const pairs = bitPairs().data();

    for (; groups > 0; --groups, chars += 4, bytes += 3)
    {
        std::uint16_t first, second;
        std::memcpy (&first, chars, sizeof (first));
        std::memcpy (&second, chars + 2, sizeof (second));
        const auto bits = (static_cast<std::uint32_t> (pairs[first]) << 12) | pairs[second];
        bytes[0] = static_cast<std::uint8_t> (bits >> 16);
        bytes[1] = static_cast<std::uint8_t> (bits >> 8);
        bytes[2] = static_cast<std::uint8_t> (bits);
    }
}

void encodeEachGroup (const std::uint8_t* bytes, size_t groups, char* chars) noexcept
{
    // Each group's four characters go out in one store; the table and the pointers are local,
    // so the stores, which may alias anything, do not make the loop read them again.
    const auto* const table = characterPairs().data();

    for (; groups > 0; --groups, bytes += 3, chars += 4)
    {
        const auto bits = (static_cast<unsigned> (bytes[0]) << 16) | (static_cast<unsigned> (bytes[1]) << 8) | bytes[2];
        char group[4];
        std::memcpy (group, table[bits >> 12].data(), 2);
        std::memcpy (group + 2, table[bits & 4095].data(), 2);
        std::memcpy (chars, group, 4);
    }
}

void decode (const unsigned char* chars, size_t groups, std::uint8_t* bytes) noexcept
{
#if TOVREL_BASE64_SSSE3
    if (hasShuffles())
        decodeBlocks (chars, groups, bytes);
#endif

    decodeEachGroup (chars, groups, bytes);
}

void encode (const std::uint8_t* bytes, size_t groups, char* chars) noexcept
{
#if TOVREL_BASE64_SSSE3
    if (hasShuffles())
        encodeBlocks (bytes, groups, chars);
#endif

    encodeEachGroup (bytes, groups, chars);
}
} // namespace Base64Blocks
