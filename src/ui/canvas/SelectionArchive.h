#pragma once

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

// The memories of earlier selections that a select tool has put aside, so that a selection that
// comes back gets its memory (the transform it was given) back: at most `limit` records, the
// oldest dropped first, and a record taken back leaves the archive. Record is the tool's own
// (the selected indices and their memory). Owned by a select tool; message thread.
template <typename Record>
class SelectionArchive
{
public:
    static constexpr size_t limit = 16;

    void put (Record record)
    {
        records.push_back (std::move (record));
        if (records.size() > limit)
            records.erase (records.begin());
    }

    // The newest record the predicate accepts, taken out of the archive; none when none does.
    template <typename Accept>
    std::optional<Record> takeNewest (Accept&& accept)
    {
        for (auto entry = records.rbegin(); entry != records.rend(); ++entry)
            if (accept (*entry))
            {
                auto taken = std::move (*entry);
                records.erase (std::next (entry).base());
                return taken;
            }
        return std::nullopt;
    }

    size_t size() const noexcept { return records.size(); }
    bool empty() const noexcept { return records.empty(); }
    const Record& front() const { return records.front(); }
    const Record& back() const { return records.back(); }

private:
    std::vector<Record> records; // oldest first
};
