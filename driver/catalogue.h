#pragma once
// The category catalogue: 80 slots of 609-byte records, and the pending
// flags that say which categories are still to be asked.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "console/dos_string.h"
#include "console/files.h"

inline constexpr std::size_t kRecordSize = 609;
inline constexpr int kSlotCount = 80;
inline constexpr int kEntryCount = 7;
// The most characters each field holds.
inline constexpr std::size_t kAbbrevMax = 2;
inline constexpr std::size_t kTitleMax = 80;
inline constexpr std::size_t kCodeMax = 3;
inline constexpr std::size_t kTextMax = 70;

struct CategoryRecord {
    DosString<kAbbrevMax> Abbrev;
    DosString<kTitleMax> Title;
    std::array<DosString<kCodeMax>, kEntryCount> ValueCodes;  // [0] is entry 1
    std::array<DosString<kTextMax>, kEntryCount> ValueTexts;  // [0] is entry 1

    // Entry i (1 to 7) of each list.
    const DosString<kCodeMax>& Code(int i) const {
        return ValueCodes[static_cast<std::size_t>(i - 1)];
    }
    const DosString<kTextMax>& Text(int i) const {
        return ValueTexts[static_cast<std::size_t>(i - 1)];
    }
};

// Decodes one record from its 609 bytes, field by field. A length byte above
// its field's maximum is cut to the maximum, and such a text also ends at
// its first zero byte.
CategoryRecord DecodeRecord(std::string_view bytes);

// A field of a record whose length byte is above the field's maximum.
struct OverlongField {
    enum class Kind { kAbbrev, kTitle, kCode, kText };
    Kind kind;
    int entry;  // 1 to 7 for a code or a description, 0 otherwise
    std::size_t length;
    std::size_t maximum;
};
// Those fields of a record's bytes, in record order.
std::vector<OverlongField> OverlongFields(std::string_view bytes);
// The 609 bytes of a record; the room behind each text is zero.
std::string EncodeRecord(const CategoryRecord& record);

class Catalogue {
public:
    // Slot n, for n from 1 to 80; category number 0 (or any other outside
    // the slots) names the empty record, which is never pending.
    const CategoryRecord& operator[](int n) const;
    CategoryRecord& Slot(int n);
    bool Pending(int n) const;
    void SetPending(int n, bool pending);

private:
    static bool InRange(int n) { return n >= 1 && n <= kSlotCount; }
    std::array<CategoryRecord, kSlotCount> slots_{};
    std::array<bool, kSlotCount> pending_{};
};

// "FF" and "AA" are hidden entries: neither shown nor counted as values.
bool IsHiddenCode(std::string_view code);

// The number of entries a record lists: those before the last ";" among
// the seven. A record without any ";" has nothing that ends its list, so
// all seven entries count as listed.
int ListedEntryCount(const CategoryRecord& record);

// Fills slots from 1 upward while the file's position is below its size and
// sets their pending flags. A short last record is runtime error 100.
// Records beyond slot 80 are not read at all.
void LoadCatalogue(RecordFile& file, Catalogue& catalogue);

// The whole records among a catalogue file's bytes, up to slot 80, each
// slot pending: a short last record is left out rather than an error, for
// reading a code against whatever catalogue a person has.
Catalogue CatalogueOfRecords(std::string_view bytes);
