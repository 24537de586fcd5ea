/*
 * Converts category records between their 609 bytes and CategoryRecord, and keeps the slots with
 * their pending flags. The field offsets are computed once from the field types, and decoding,
 * encoding and the overlong check all use them, so the three agree on the layout. Both loaders
 * fill slots from 1 upward through DecodeRecord and set the flag of each slot they fill; one reads
 * from a file, the other from bytes in memory.
 */
#include "driver/catalogue.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Each string field is a length byte followed by room for its maximum.
template <std::size_t N>
constexpr std::size_t FieldSize(const DosString<N>&) {
    return 1 + N;
}

// Exists only so that FieldSize can deduce each field's maximum: the sizes follow the declarations
// in CategoryRecord.
constexpr CategoryRecord kSample{};
constexpr std::size_t kAbbrevSize = FieldSize(kSample.Abbrev);
constexpr std::size_t kTitleSize = FieldSize(kSample.Title);
constexpr std::size_t kCodeSize = FieldSize(kSample.ValueCodes[0]);
constexpr std::size_t kTextSize = FieldSize(kSample.ValueTexts[0]);

constexpr std::size_t kAbbrevOffset = 0;
constexpr std::size_t kTitleOffset = kAbbrevOffset + kAbbrevSize;
constexpr std::size_t kCodesOffset = kTitleOffset + kTitleSize;
constexpr std::size_t kTextsOffset = kCodesOffset + kEntryCount * kCodeSize;

// The sums: 1 + 2 = 3 bytes, then 1 + 80 more, so the codes start at 84; seven codes of 4 bytes
// end at 112, and seven texts of 71 bytes end at 609. Changing a field's maximum stops the build
// here instead of shifting the fields of existing files.
static_assert(kTitleOffset == 3);
static_assert(kCodesOffset == 84);
static_assert(kCodeSize == 4);
static_assert(kTextsOffset == 112);
static_assert(kTextSize == 71);
static_assert(kTextsOffset + kEntryCount * kTextSize == kRecordSize);

// Without the cast, a byte of 128 or more would be negative where char is signed and turn into a
// huge size.
std::size_t LengthByte(std::string_view bytes, std::size_t offset) {
    return static_cast<unsigned char>(bytes[offset]);
}

// A length above the field's maximum is no length a writer gave, so the room
// behind it is fill: the text ends at the maximum, or at the first zero byte
// before it, so that no fill byte reaches the screen or the result file.
template <std::size_t N>
void DecodeField(std::string_view bytes, std::size_t offset, DosString<N>& field) {
    const std::size_t length = LengthByte(bytes, offset);
    std::string_view text = bytes.substr(offset + 1, std::min(length, N));
    if (length > N) {
        text = text.substr(0, text.find('\0'));
    }
    field.Assign(text);
}

template <std::size_t N>
void EncodeField(const DosString<N>& field, std::size_t offset, std::string& bytes) {
    // Nothing is written behind the text, so the buffer must come in zero-filled. The text
    // replaces a range of its own length, which keeps the later offsets valid.
    bytes[offset] = static_cast<char>(field.Length());
    bytes.replace(offset + 1, field.Length(), field.View());
}

std::size_t CodeOffset(std::size_t index) {
    return kCodesOffset + index * kCodeSize;
}
std::size_t TextOffset(std::size_t index) {
    return kTextsOffset + index * kTextSize;
}

const CategoryRecord kEmptyRecord{};

}  // namespace

CategoryRecord DecodeRecord(std::string_view bytes) {
    // A shorter input reads as if zero-filled, so no byte outside it is touched.
    std::string padded;
    // padded is declared outside this block because bytes views it until the last field is
    // decoded.
    if (bytes.size() < kRecordSize) {
        padded.assign(bytes);
        padded.resize(kRecordSize, '\0');
        bytes = padded;
    }
    CategoryRecord record;
    DecodeField(bytes, kAbbrevOffset, record.Abbrev);
    DecodeField(bytes, kTitleOffset, record.Title);
    for (std::size_t i = 0; i < kEntryCount; ++i) {
        DecodeField(bytes, CodeOffset(i), record.ValueCodes[i]);
        DecodeField(bytes, TextOffset(i), record.ValueTexts[i]);
    }
    return record;
}

std::string EncodeRecord(const CategoryRecord& record) {
    std::string bytes(kRecordSize, '\0');
    EncodeField(record.Abbrev, kAbbrevOffset, bytes);
    EncodeField(record.Title, kTitleOffset, bytes);
    for (std::size_t i = 0; i < kEntryCount; ++i) {
        EncodeField(record.ValueCodes[i], CodeOffset(i), bytes);
        EncodeField(record.ValueTexts[i], TextOffset(i), bytes);
    }
    return bytes;
}

std::vector<OverlongField> OverlongFields(std::string_view bytes) {
    std::vector<OverlongField> found;
    const auto note = [&](OverlongField::Kind kind, int entry, std::size_t offset,
                          std::size_t maximum) {
        // A length byte beyond the end of a short input is passed over, not read.
        if (offset < bytes.size() && LengthByte(bytes, offset) > maximum) {
            found.push_back(OverlongField{kind, entry, LengthByte(bytes, offset), maximum});
        }
    };
    note(OverlongField::Kind::kAbbrev, 0, kAbbrevOffset, kAbbrevMax);
    note(OverlongField::Kind::kTitle, 0, kTitleOffset, kTitleMax);
    for (std::size_t i = 0; i < kEntryCount; ++i) {
        note(OverlongField::Kind::kCode, static_cast<int>(i) + 1, CodeOffset(i), kCodeMax);
    }
    // A loop of its own, because all seven codes stand before the first text and the findings are
    // to be in record order.
    for (std::size_t i = 0; i < kEntryCount; ++i) {
        note(OverlongField::Kind::kText, static_cast<int>(i) + 1, TextOffset(i), kTextMax);
    }
    return found;
}

bool IsHiddenCode(std::string_view code) {
    return code == "FF" || code == "AA";
}

int ListedEntryCount(const CategoryRecord& record) {
    // Searched from the end: with ";" in entries 2 and 5 the result is 4, and entry 2 counts as
    // listed. A ";" in entry 1 alone gives 0.
    for (int i = kEntryCount; i >= 1; --i) {
        if (record.Code(i) == ";") {
            return i - 1;
        }
    }
    return kEntryCount;
}

const CategoryRecord& Catalogue::operator[](int n) const {
    return InRange(n) ? slots_[static_cast<std::size_t>(n - 1)] : kEmptyRecord;
}

CategoryRecord& Catalogue::Slot(int n) {
    // The caller may write through the result, so a bad number throws here instead of yielding the
    // shared empty record as operator[] does.
    if (!InRange(n)) {
        throw std::out_of_range("catalogue slot outside 1 to 80");
    }
    return slots_[static_cast<std::size_t>(n - 1)];
}

bool Catalogue::Pending(int n) const {
    return InRange(n) && pending_[static_cast<std::size_t>(n - 1)];
}

void Catalogue::SetPending(int n, bool pending) {
    if (InRange(n)) {
        pending_[static_cast<std::size_t>(n - 1)] = pending;
    }
}

void LoadCatalogue(RecordFile& file, Catalogue& catalogue) {
    // The slots' records come in one read; what stands behind them is never
    // read, so a file of any size loads in the time of 80 records.
    file.ReadAhead(kSlotCount);
    for (int slot = 1; slot <= kSlotCount && !file.AtEnd(); ++slot) {
        catalogue.Slot(slot) = DecodeRecord(file.Read());
        catalogue.SetPending(slot, true);
    }
}

Catalogue CatalogueOfRecords(std::string_view bytes) {
    Catalogue catalogue;
    // For example, 1300 bytes fill two slots (1218 bytes), and the 82 left over end the loop.
    for (int slot = 1; slot <= kSlotCount && bytes.size() >= kRecordSize; ++slot) {
        catalogue.Slot(slot) = DecodeRecord(bytes.substr(0, kRecordSize));
        catalogue.SetPending(slot, true);
        bytes.remove_prefix(kRecordSize);
    }
    return catalogue;
}
