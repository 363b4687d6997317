#include "FuzzTarget.h"

#include <juce_core/juce_core.h>

#include <cstdio>
#include <cstdlib>

// A small mutation driver for machines without libFuzzer: every file of the corpus, then a fixed
// number of mutants of them from a fixed seed, so each run is reproducible.
// Usage: driver CORPUS_DIR [RUNS] [SEED]
namespace
{
juce::MemoryBlock mutate (const juce::MemoryBlock& input, juce::Random& random)
{
    juce::MemoryBlock out (input);
    const auto edits = 1 + random.nextInt (4);

    for (int e = 0; e < edits; ++e)
    {
        const auto size = static_cast<int> (out.getSize());
        auto* bytes = static_cast<std::uint8_t*> (out.getData());

        switch (random.nextInt (6))
        {
            case 0: // flip a bit
                if (size > 0)
                    bytes[random.nextInt (size)] ^= static_cast<std::uint8_t> (1 << random.nextInt (8));
                break;

            case 1: // set a byte to an edge value
                if (size > 0)
                {
                    const std::uint8_t edges[] = { 0x00, 0x01, 0x7f, 0x80, 0xff, '<', '>', '=' };
                    bytes[random.nextInt (size)] = edges[random.nextInt (8)];
                }
                break;

            case 2: // truncate
                out.setSize (static_cast<size_t> (random.nextInt (size + 1)));
                break;

            case 3: // insert random bytes
            {
                const auto at = static_cast<size_t> (random.nextInt (size + 1));
                std::uint8_t insert[8];
                const auto n = 1 + random.nextInt (8);
                for (int i = 0; i < n; ++i)
                    insert[i] = static_cast<std::uint8_t> (random.nextInt (256));
                out.insert (insert, static_cast<size_t> (n), at);
                break;
            }

            case 4: // remove a range
                if (size > 1)
                {
                    const auto at = random.nextInt (size);
                    out.removeSection (static_cast<size_t> (at), static_cast<size_t> (1 + random.nextInt (juce::jmin (16, size - at))));
                }
                break;

            default: // duplicate a range
                if (size > 1)
                {
                    const auto at = random.nextInt (size);
                    const auto n = 1 + random.nextInt (juce::jmin (32, size - at));
                    juce::MemoryBlock piece (bytes + at, static_cast<size_t> (n));
                    out.insert (piece.getData(), piece.getSize(), static_cast<size_t> (random.nextInt (size)));
                }
                break;
        }
    }

    return out;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf (stderr, "usage: %s CORPUS_DIR [RUNS] [SEED]\n", argv[0]);
        return 2;
    }

    const auto corpusDir = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String (argv[1]));
    const auto runs = argc > 2 ? juce::String (argv[2]).getIntValue() : 1000;
    const auto seed = argc > 3 ? juce::String (argv[3]).getLargeIntValue() : 1;

    std::vector<juce::MemoryBlock> corpus;
    for (const auto& file : corpusDir.findChildFiles (juce::File::findFiles, false))
    {
        juce::MemoryBlock block;
        if (file.loadFileAsData (block))
            corpus.push_back (std::move (block));
    }

    if (corpus.empty())
    {
        std::fprintf (stderr, "no corpus in %s\n", corpusDir.getFullPathName().toRawUTF8());
        return 2;
    }

    for (const auto& input : corpus)
        fuzzOne (static_cast<const std::uint8_t*> (input.getData()), input.getSize());

    const auto* saveLast = std::getenv ("TOVREL_FUZZ_SAVE_LAST");
    const auto lastInput = saveLast != nullptr ? juce::File::getCurrentWorkingDirectory().getChildFile (saveLast) : juce::File();

    juce::Random random (seed);
    for (int i = 0; i < runs; ++i)
    {
        auto mutant = mutate (corpus[static_cast<size_t> (random.nextInt (static_cast<int> (corpus.size())))], random);

        // Chain mutations now and then, so inputs can drift further from the seeds.
        if (random.nextInt (4) == 0)
            mutant = mutate (mutant, random);

        // For finding the input behind a fault: each input is written out before it runs.
        if (lastInput != juce::File())
            lastInput.replaceWithData (mutant.getData(), mutant.getSize());

        fuzzOne (static_cast<const std::uint8_t*> (mutant.getData()), mutant.getSize());
    }

    std::printf ("%zu corpus inputs and %d mutants ran without a fault\n", corpus.size(), runs);
    return 0;
}
