/*
 * Pins down the byte format for unit float arrays, stroke flags and waves, then checks that
 * reading undoes writing and that bad bytes are refused. Tests write into a memory stream, copy
 * the bytes out and walk a Reader over them, whose position and failed flag show how far it got
 * and whether it gave up. Numbers are stored as varints, signed differences being zigzag coded (0,
 * -1, 1, -2 become 0, 1, 2, 3), and values are rounded to steps of 1/65536.
 */
#include "state/CompactArrays.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace CompactArrays;

namespace
{
std::vector<std::uint8_t> bytesOf (const juce::MemoryOutputStream& out)
{
    const auto* p = static_cast<const std::uint8_t*> (out.getData());
    return { p, p + out.getDataSize() };
}

template <typename Write>
std::vector<std::uint8_t> written (Write&& write)
{
    juce::MemoryOutputStream out;
    write (out);
    return bytesOf (out);
}

// Passes on just a pointer and a size, so keep the vector in a named local for as long as the
// Reader is in use.
Reader readerOf (const std::vector<std::uint8_t>& bytes) { return { bytes.data(), bytes.size() }; }
} // namespace

TEST (CompactArrays, WritesTheDocumentedBytes)
{
    using Bytes = std::vector<std::uint8_t>;

    // Count 3, stride 1, then differences from a prediction. The first value is predicted as
    // 32768, so 0 gives -32768, zigzag 65535 (ff ff 03). The second is predicted from the first:
    // 32768 - 0 is zigzag 65536 (80 80 04). The third continues the line through both, 2 * 32768 -
    // 0 = 65536, and leaves 0.
    EXPECT_EQ (written ([] (auto& o) { writeUnitFloats (o, { 0.0f, 0.5f, 1.0f }, 1); }),
               (Bytes { 0x03, 0x01, 0xff, 0xff, 0x03, 0x80, 0x80, 0x04, 0x00 }));
    // Stride 2 keeps samples 0, 2 and 4, which are 0, 0.5 and 1 again, so only the two header
    // bytes differ from the case above.
    EXPECT_EQ (written ([] (auto& o) { writeUnitFloats (o, { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f }, 2); }),
               (Bytes { 0x05, 0x02, 0xff, 0xff, 0x03, 0x80, 0x80, 0x04, 0x00 }));
    // An empty array is its count alone, with no stride after it.
    EXPECT_EQ (written ([] (auto& o) { writeUnitFloats (o, {}, 1); }), (Bytes { 0x00 }));
    // Five samples, two strokes, the first at 0 and the next 3 further on.
    EXPECT_EQ (written ([] (auto& o) { writeStrokeStarts (o, { 1, 0, 0, 1, 0 }); }),
               (Bytes { 0x05, 0x02, 0x00, 0x03 }));
    EXPECT_EQ (written ([] (auto& o) { writeStrokeStarts (o, { 0, 0, 0 }); }), (Bytes { 0x03, 0x00 }));
    // The fields are stored in columns: both t, both v, then both c. Here t goes 0, +65536 (zigzag
    // 131072, 80 80 08), v goes +32768, 0 and c stays 0. Unlike unit floats, the first v is
    // measured from 0 rather than from 32768.
    EXPECT_EQ (written ([] (auto& o) { writeWave (o, { { 0, 0.5f, 0 }, { 1, 0.5f, 0 } }); }),
               (Bytes { 0x02, 0x00, 0x80, 0x80, 0x08, 0x80, 0x80, 0x04, 0x00, 0x00, 0x00 }));
}

TEST (CompactArrays, VarintsRoundTripUpToTenBytes)
{
    // 127 is the largest one-byte value and 128 the first to need two; the 64-bit maximum needs
    // all ten.
    for (std::uint64_t v : { std::uint64_t { 0 }, std::uint64_t { 127 }, std::uint64_t { 128 },
                             std::uint64_t { 300 }, std::numeric_limits<std::uint64_t>::max() })
    {
        const auto bytes = written ([v] (auto& o) { writeVarint (o, v); });
        auto r = readerOf (bytes);
        EXPECT_EQ (r.readVarint(), v);
        EXPECT_FALSE (r.failed);
        EXPECT_EQ (r.position, bytes.size());
    }
}

TEST (CompactArrays, ThinnedArraysComeBackOnStraightLines)
{
    // The length is no multiple of the stride, so the last sample has to be kept in addition to
    // the regular ones.
    std::vector<float> values (60000);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<float> (i % 4096) / 4096.0f;

    const auto bytes = written ([&] (auto& o) { writeUnitFloats (o, values, 4096); });
    auto r = readerOf (bytes);
    const auto back = r.readUnitFloats();

    ASSERT_FALSE (r.failed);
    ASSERT_EQ (back.size(), values.size());
    EXPECT_EQ (r.position, bytes.size());

    // Kept: 0, 4096 .. 57344 and 59999: every kept value is 0 except the last.
    EXPECT_FLOAT_EQ (back[4096], 0.0f);
    EXPECT_FLOAT_EQ (back[59999], dequantise (quantiseUnit (values[59999])));
    // The original here is 0.5, but both kept neighbours are 0 and the straight line between them
    // wins.
    EXPECT_FLOAT_EQ (back[2048], 0.0f);
    // The last stretch runs from 57344 to 59999, shorter than a stride, so the slope must use its
    // real length of 2655 samples.
    EXPECT_NEAR (back[58000], dequantise (quantiseUnit (values[59999])) * (58000.0f - 57344.0f) / (59999.0f - 57344.0f), 1e-6f);

    // These values already lie on a line and on whole steps, so thinning loses nothing and exact
    // equality can be asked for.
    const std::vector<float> quarter { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f };
    const auto qb = written ([&] (auto& o) { writeUnitFloats (o, quarter, 2); });
    auto rq = readerOf (qb);
    EXPECT_EQ (rq.readUnitFloats(), quarter);
}

TEST (CompactArrays, OddValuesAreQuantisedIntoRange)
{
    const auto inf = std::numeric_limits<float>::infinity();
    const std::vector<float> in { std::nanf (""), inf, -inf, -0.3f, 1.7f, 0.42f };
    const auto bytes = written ([&] (auto& o) { writeUnitFloats (o, in, 1); });
    auto r = readerOf (bytes);
    const auto out = r.readUnitFloats();

    ASSERT_EQ (out.size(), in.size());
    // Values that aren't finite become the middle of the range, infinities included, while finite
    // ones outside it are clamped to the nearer end.
    EXPECT_EQ (out[0], 0.5f);
    EXPECT_EQ (out[1], 0.5f);
    EXPECT_EQ (out[2], 0.5f);
    EXPECT_EQ (out[3], 0.0f);
    EXPECT_EQ (out[4], 1.0f);
    // Half a quantising step, the largest error rounding can cause.
    EXPECT_NEAR (out[5], 0.42f, 1.0f / 131072.0f);

    const auto wb = written ([&] (auto& o) { writeWave (o, { { 0.1f, 0.2f, std::nanf ("") }, { 0.9f, 0.8f, -3.0f } }); });
    auto rw = readerOf (wb);
    const auto wave = rw.readWave();
    ASSERT_EQ (wave.size(), 2u);
    // c runs from -1 to 1, so its middle for a NaN is 0 and -3 clamps to -1.
    EXPECT_EQ (wave[0].c, 0.0f);
    EXPECT_EQ (wave[1].c, -1.0f);
}

TEST (CompactArrays, StrokeStartsAndWavesRoundTrip)
{
    // Strokes start on the first and on the very last sample, the two ends of the allowed
    // positions.
    const std::vector<std::uint8_t> flags { 1, 0, 0, 1, 0, 0, 0, 1 };
    const auto fb = written ([&] (auto& o) { writeStrokeStarts (o, flags); });
    auto rf = readerOf (fb);
    EXPECT_EQ (rf.readStrokeStarts(), flags);

    std::vector<WavePoint> wave;
    // v jumps up and down and c covers -1 to 1 in halves, so differences of both signs are coded.
    for (int i = 0; i <= 16; ++i)
        wave.push_back ({ (float) i / 16.0f, (float) ((i * 7) % 17) / 16.0f * 0.9f, (float) (i % 5 - 2) * 0.5f });

    const auto wb = written ([&] (auto& o) { writeWave (o, wave); });
    auto rw = readerOf (wb);
    const auto back = rw.readWave();
    ASSERT_EQ (back.size(), wave.size());
    for (size_t i = 0; i < wave.size(); ++i)
    {
        EXPECT_NEAR (back[i].t, wave[i].t, 1e-5f);
        EXPECT_NEAR (back[i].v, wave[i].v, 1e-5f);
        EXPECT_NEAR (back[i].c, wave[i].c, 1e-5f);
    }
}

TEST (CompactArrays, MalformedInputFailsAndStaysFailed)
{
    using Bytes = std::vector<std::uint8_t>;
    struct Row { const char* name; Bytes bytes; int kind; }; // 0 varint, 1 unit floats, 2 flags, 3 wave

    // Several rows sit one past a limit. The tenth varint byte has room for bit 63 alone, so 2
    // there doesn't fit. 82 80 04 is zigzag for +32769, which on top of the predicted 32768 makes
    // 65537, one above the top value. 81 80 80 02 is 4194305, and 81 80 04 is 65537. The far
    // residual is a valid varint, but decodes to the largest signed 64-bit number, so adding a
    // prediction to it could overflow.
    const Row rows[] = {
        { "ten-byte varint ending in 2", { 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x02 }, 0 },
        { "varint cut short", { 0x80, 0x80 }, 0 },
        { "stride 0", { 0x03, 0x00, 0x00 }, 1 },
        { "stride above n", { 0x03, 0x04, 0x00 }, 1 },
        { "residual reaching 65537", { 0x01, 0x01, 0x82, 0x80, 0x04 }, 1 },
        { "residual far out of range", { 0x01, 0x01, 0xfe, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01 }, 1 },
        { "array count 4194305", { 0x81, 0x80, 0x80, 0x02, 0x01 }, 1 },
        { "values cut short", { 0x03, 0x01, 0xff, 0xff, 0x03 }, 1 },
        { "stroke gap 0", { 0x05, 0x02, 0x00, 0x00 }, 2 },
        { "first stroke at n", { 0x05, 0x01, 0x05 }, 2 },
        { "more flags than samples", { 0x02, 0x03, 0x00, 0x01, 0x01 }, 2 },
        { "stroke count above the cap", { 0x81, 0x80, 0x80, 0x02, 0x00 }, 2 },
        { "wave count 65537", { 0x81, 0x80, 0x04 }, 3 },
        { "wave c out of range", { 0x01, 0x00, 0x00, 0x82, 0x80, 0x08 }, 3 },
        { "wave cut short", { 0x02, 0x00, 0x80 }, 3 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        auto r = readerOf (row.bytes);

        switch (row.kind)
        {
            case 0: EXPECT_EQ (r.readVarint(), 0u); break;
            case 1: EXPECT_TRUE (r.readUnitFloats().empty()); break;
            case 2: EXPECT_TRUE (r.readStrokeStarts().empty()); break;
            default: EXPECT_TRUE (r.readWave().empty()); break;
        }

        EXPECT_TRUE (r.failed);

        const auto position = r.position;
        // After a failure further reads give zero or nothing and leave the position alone, so a
        // caller may read several fields in a row and check failed once at the end.
        EXPECT_EQ (r.readVarint(), 0u);
        EXPECT_TRUE (r.readWave().empty());
        EXPECT_EQ (r.position, position);
    }
}
