/*
 * Writers quantise each value, subtract a prediction made from the values before it and append the
 * residual; Reader makes the same predictions from what it has decoded and adds the residuals
 * back. Field order, first predictions and the kept-count formula are thus part of the format, and
 * both sides must change together. Nothing in the bytes marks a field's type, so a Reader must be
 * called in the order the fields were written.
 */
#include "CompactArrays.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace CompactArrays
{
namespace
{
// The middle of 0..65536, so the first residual is at most 32768 either way. Writer and reader
// both start from it.
constexpr std::int64_t unitPrediction = 32768;

// Folds the sign into the lowest bit so that small residuals of either sign give short varints: 0,
// -1, 1, -2 become 0, 1, 2, 3.
std::uint64_t zigzag (std::int64_t r) noexcept
{
    return (static_cast<std::uint64_t> (r) << 1) ^ static_cast<std::uint64_t> (r >> 63);
}

std::int64_t unzigzag (std::uint64_t u) noexcept
{
    // The right-hand term is 0 for even u and all ones for odd u: 3 gives 1 with every bit
    // flipped, which is -2.
    return static_cast<std::int64_t> ((u >> 1) ^ (~(u & 1) + 1));
}

std::int64_t roundHalfAway (double x) noexcept
{
    return static_cast<std::int64_t> (x < 0.0 ? -std::floor (-x + 0.5) : std::floor (x + 0.5));
}

// Needs the first k values already in q. After 10 and 20 it predicts 30, so evenly spaced values
// leave residuals of 0.
std::int64_t predict (const std::vector<std::int64_t>& q, size_t k, std::int64_t p0) noexcept
{
    if (k == 0) return p0;
    if (k == 1) return q[0];
    return 2 * q[k - 1] - q[k - 2];
}

// The writers' form of predict(): p0 for the first value, the first value for the second, then the
// straight line through the last two.
class PredictedWriter
{
public:
    PredictedWriter (Bytes& destination, std::int64_t p0) noexcept : out (destination), first (p0) {}

    void add (std::int64_t q)
    {
        const auto prediction = count == 0 ? first : (count == 1 ? last : 2 * last - beforeLast);
        writeVarint (out, zigzag (q - prediction));
        beforeLast = last;
        last = q;
        ++count;
    }

private:
    Bytes& out;
    std::int64_t first;
    std::int64_t last = 0, beforeLast = 0;
    size_t count = 0;
};

// Gathers the bytes in a scratch vector and hands them to the stream in one write.
template <typename Write>
void appendTo (juce::MemoryOutputStream& out, Write&& write)
{
    Bytes bytes;
    write (bytes);
    out.write (bytes.data(), bytes.size());
}
} // namespace

// Clamps to -1..1 before scaling, so -0.5 gives -32768 and nothing leaves the range readWave
// accepts.
std::int64_t quantiseCurve (float c) noexcept
{
    if (! std::isfinite (c))
        return 0;

    if (c < -1.0f)
        return -65536;

    return roundHalfAway (static_cast<double> (std::min (c, 1.0f)) * 65536.0);
}

// Exact for every value the readers accept: 65536 is a power of two and the integers fit a float's
// mantissa.
float dequantise (std::int64_t q) noexcept
{
    return static_cast<float> (static_cast<double> (q) * (1.0 / 65536.0));
}

// Seven bits a byte, lowest first, the top bit set while more follow: 300 becomes 0xAC 0x02, and 0
// is a single zero byte.
void writeVarint (Bytes& out, std::uint64_t value)
{
    while (value >= 0x80)
    {
        out.push_back (static_cast<std::uint8_t> ((value & 0x7f) | 0x80));
        value >>= 7;
    }

    out.push_back (static_cast<std::uint8_t> (value));
}

void writeUnitFloats (Bytes& out, const std::vector<float>& values, int stride)
{
    const auto n = values.size();
    const auto s = static_cast<size_t> (std::max (1, stride));
    std::vector<float> kept;

    // Keeps every s-th value and always the last one. With n = 10 and s = 4, m is 12 / 4 + 1 = 4
    // and the indices are 0, 4, 8 and 9; with n = 9 they are 0, 4 and 8.
    if (n > 0)
        for (size_t k = 0, m = (n + s - 2) / s + 1; k < m; ++k)
            kept.push_back (values[std::min (k * s, n - 1)]);

    writeThinnedFloats (out, n, stride, kept);
}

void writeThinnedFloats (Bytes& out, size_t n, int stride, const std::vector<float>& kept)
{
    writeVarint (out, n);

    // An empty array is its length alone, with no stride after it; readUnitFloats stops at the
    // same place.
    if (n == 0)
        return;

    const auto s = static_cast<size_t> (std::max (1, stride));
    writeVarint (out, s);

    // The smaller count keeps the loop inside `kept` where the assertion is compiled out.
    const auto m = std::min ((n + s - 2) / s + 1, kept.size());
    jassert (kept.size() == (n + s - 2) / s + 1);

    // Quantised values lie in 0..65536 and the predictions in -65536..131072, so no residual
    // takes more than three bytes: the room is made once and written through a pointer.
    const auto start = out.size();
    out.resize (start + 3 * m);
    // Stays valid through the loop because the vector is not resized again until the end, which
    // cuts off the unused room.
    auto* at = out.data() + start;
    std::int64_t last = 0, beforeLast = 0;

    for (size_t k = 0; k < m; ++k)
    {
        const auto q = quantiseUnit (kept[k]);
        const auto prediction = k == 0 ? unitPrediction : (k == 1 ? last : 2 * last - beforeLast);
        auto value = zigzag (q - prediction);

        while (value >= 0x80)
        {
            *at++ = static_cast<std::uint8_t> ((value & 0x7f) | 0x80);
            value >>= 7;
        }

        *at++ = static_cast<std::uint8_t> (value);
        beforeLast = last;
        last = q;
    }

    out.resize (static_cast<size_t> (at - out.data()));
}

// Writes the length, the number of set flags, the first set index and then the gap to each later
// one: flags 3 and 10 of 16 give 16, 2, 3, 7. Any non-zero flag counts as set and reads back as 1.
void writeStrokeStarts (Bytes& out, const std::vector<std::uint8_t>& flags)
{
    writeVarint (out, flags.size());
    writeVarint (out, static_cast<std::uint64_t> (flags.size() - static_cast<size_t> (std::count (flags.begin(), flags.end(), 0))));

    // Strokes start rarely: runs of eight clear flags are passed over as one word.
    const auto n = flags.size();
    size_t previous = 0;
    bool first = true;

    for (size_t i = 0; i < n;)
    {
        if (i + 8 <= n)
        {
            std::uint64_t word = 0;
            // Copied rather than cast, since i can stand at any offset, aligned or not. A word
            // with a flag in it advances by one place only.
            std::memcpy (&word, flags.data() + i, sizeof (word));

            if (word == 0)
            {
                i += 8;
                continue;
            }
        }

        if (flags[i] != 0)
        {
            writeVarint (out, first ? i : i - previous);
            previous = i;
            first = false;
        }

        ++i;
    }
}

void writeWave (Bytes& out, const std::vector<WavePoint>& points)
{
    writeVarint (out, points.size());

    if (points.empty())
        return;

    // Each field is a stream of its own with a fresh predictor, so predictions never mix fields.
    // Times 0, 0.25 and 0.5 leave residuals 0, 16384 and 0.
    PredictedWriter t (out, 0);
    for (const auto& p : points)
        t.add (quantiseUnit (p.t));

    PredictedWriter v (out, 0);
    for (const auto& p : points)
        v.add (quantiseUnit (p.v));

    PredictedWriter c (out, 0);
    for (const auto& p : points)
        c.add (quantiseCurve (p.c));
}

void writeVarint (juce::MemoryOutputStream& out, std::uint64_t value)
{
    appendTo (out, [&] (Bytes& b) { writeVarint (b, value); });
}

void writeUnitFloats (juce::MemoryOutputStream& out, const std::vector<float>& values, int stride)
{
    appendTo (out, [&] (Bytes& b) { writeUnitFloats (b, values, stride); });
}

void writeStrokeStarts (juce::MemoryOutputStream& out, const std::vector<std::uint8_t>& flags)
{
    appendTo (out, [&] (Bytes& b) { writeStrokeStarts (b, flags); });
}

void writeWave (juce::MemoryOutputStream& out, const std::vector<WavePoint>& points)
{
    appendTo (out, [&] (Bytes& b) { writeWave (b, points); });
}

std::uint64_t Reader::readVarint() noexcept
{
    if (failed)
        return 0;

    std::uint64_t value = 0;

    for (int i = 0; i < 10; ++i)
    {
        if (position >= size)
        {
            failed = true;
            return 0;
        }

        const auto byte = data[position++];

        // Nine bytes fill 63 bits, so the tenth has room for one bit only; more would not fit the
        // 64-bit value.
        if (i == 9 && byte > 1)
        {
            failed = true;
            return 0;
        }

        value |= static_cast<std::uint64_t> (byte & 0x7f) << (7 * i);

        if ((byte & 0x80) == 0)
            return value;
    }

    // Ten bytes all with the continuation bit: the tenth was above 1 and failed above.
    failed = true;
    return 0;
}

std::int64_t Reader::readPredicted (std::int64_t prediction, std::int64_t lo, std::int64_t hi) noexcept
{
    const auto residual = unzigzag (readVarint());

    // Must be tested before the sum: a failed read returns 0, which would otherwise pass as a
    // perfect prediction.
    if (failed)
        return 0;

    // The prediction is bounded by a few times the range, so any residual that could overflow
    // the sum is already far outside it.
    constexpr std::int64_t residualLimit = std::int64_t { 1 } << 40;

    if (residual > residualLimit || residual < -residualLimit)
    {
        failed = true;
        return 0;
    }

    const auto value = prediction + residual;

    // Keeping each value in range also bounds the next prediction, which is built from these
    // values.
    if (value < lo || value > hi)
    {
        failed = true;
        return 0;
    }

    return value;
}

std::vector<float> Reader::readUnitFloats()
{
    const auto n = readVarint();

    if (failed || n == 0)
        return {};

    // Checked before anything is allocated, so a damaged length cannot ask for a huge array.
    if (n > maxArrayValues)
    {
        failed = true;
        return {};
    }

    const auto s = readVarint();

    // A stride of at least 1 keeps the division below valid, and one of at most n keeps the kept
    // count from exceeding n.
    if (failed || s < 1 || s > n)
    {
        failed = true;
        return {};
    }

    const auto m = static_cast<size_t> ((n + s - 2) / s + 1);
    std::vector<std::int64_t> q;
    q.reserve (m);

    for (size_t k = 0; k < m; ++k)
    {
        // q holds exactly k values when predict() runs, as the push comes after it.
        q.push_back (readPredicted (predict (q, k, unitPrediction), 0, 65536));

        if (failed)
            return {};
    }

    std::vector<float> values (static_cast<size_t> (n));
    const auto stride = static_cast<size_t> (s);
    const auto count = static_cast<size_t> (n);

    // Kept values at multiples of the stride, straight lines between them (the last one ends at
    // the final value, however short its run).
    for (size_t a = 0, base = 0; base < count; ++a, base += stride)
    {
        values[base] = dequantise (q[a]);

        // The last kept value sits on the final index here, so there is no q[a + 1] to draw a line
        // to.
        if (base + 1 >= count)
            break;

        const auto b = std::min (base + stride, count - 1);
        const auto span = static_cast<double> (b - base);
        const auto qa = static_cast<double> (q[a]);
        const auto rise = static_cast<double> (q[a + 1]) - qa;
        // A full run stops before the next kept value, which the next pass writes; the final run
        // includes its end point. With n = 10 and s = 4, the run from 8 has b = 9 and end = 10, so
        // index 9 gets q[3] exactly.
        const auto end = std::min (base + stride, count);
        const auto steps = b - base;

        // The writer's strides are powers of two, by which dividing is multiplying by the exact
        // inverse; any other run keeps the division.
        // A run is at most one stride, inside an int, whose conversion runs several at a time.
        auto* run = values.data() + base;
        const auto length = static_cast<int> (end - base);

        // True for powers of two, 1 included: 4 & 3 is 0, while 3 & 2 is not. steps is at least 1
        // here, so span is never zero.
        if ((steps & (steps - 1)) == 0)
        {
            const auto inverse = 1.0 / span;

            for (int i = 1; i < length; ++i)
                run[i] = static_cast<float> ((qa + rise * (static_cast<double> (i) * inverse)) * (1.0 / 65536.0));
        }
        else
        {
            for (int i = 1; i < length; ++i)
                run[i] = static_cast<float> ((qa + rise * (static_cast<double> (i) / span)) * (1.0 / 65536.0));
        }
    }

    return values;
}

std::vector<std::uint8_t> Reader::readStrokeStarts()
{
    const auto n = readVarint();

    if (! failed && n > maxArrayValues)
        failed = true;

    // Read even when n is 0, because the writer puts the count out for an empty list too.
    const auto k = readVarint();

    if (failed || k > n)
    {
        failed = true;
        return {};
    }

    std::vector<std::uint8_t> flags (static_cast<size_t> (n), 0);

    if (k >= 1)
    {
        auto at = readVarint();

        if (failed || at >= n)
        {
            failed = true;
            return {};
        }

        flags[static_cast<size_t> (at)] = 1;

        for (std::uint64_t i = 1; i < k; ++i)
        {
            const auto gap = readVarint();

            // A gap of 0 would repeat an index. Comparing with n - at, which is positive, avoids
            // overflowing at + gap: with n = 16 and at = 3 the largest gap is 12, reaching index
            // 15.
            if (failed || gap < 1 || gap >= n - at)
            {
                failed = true;
                return {};
            }

            at += gap;
            flags[static_cast<size_t> (at)] = 1;
        }
    }

    return flags;
}

std::vector<WavePoint> Reader::readWave()
{
    const auto n = readVarint();

    if (failed || n == 0)
        return {};

    if (n > maxWavePoints)
    {
        failed = true;
        return {};
    }

    const auto count = static_cast<size_t> (n);

    // Stops at the first failure and returns a short vector, and the streams after it come back
    // empty.
    auto readStream = [&] (std::int64_t lo, std::int64_t hi)
    {
        std::vector<std::int64_t> q;
        q.reserve (count);

        for (size_t k = 0; k < count && ! failed; ++k)
            q.push_back (readPredicted (predict (q, k, 0), lo, hi));

        return q;
    };

    const auto t = readStream (0, 65536);
    const auto v = readStream (0, 65536);
    const auto c = readStream (-65536, 65536);

    // Has to come before the points are built, since the loop below indexes all three streams up
    // to count.
    if (failed)
        return {};

    std::vector<WavePoint> points;
    points.reserve (count);

    for (size_t i = 0; i < count; ++i)
        points.push_back ({ dequantise (t[i]), dequantise (v[i]), dequantise (c[i]) });

    return points;
}
} // namespace CompactArrays
