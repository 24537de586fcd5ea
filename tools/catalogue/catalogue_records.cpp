/*
 * Moves catalogues between the source model and fixed-size records, and chooses the reader for a
 * file whose kind is unknown. On the way in, the content is read whole, then goes either to the
 * source parser or record by record through DecodeRecord and FromRecord. On the way out, each slot
 * passes through ToRecord and EncodeRecord into one string, written in a single call. The slot
 * number is not put into a record, so the position in the file stands for it.
 */
#include "catalogue_records.h"

#include <algorithm>
#include <utility>

CategoryRecord ToRecord(const SourceSlot& slot) {
    CategoryRecord record;
    record.Abbrev.Assign(slot.letters);
    record.Title.Assign(slot.title);
    for (std::size_t i = 0; i < slot.entries.size() && i < kEntryCount; ++i) {
        record.ValueCodes[i].Assign(slot.entries[i].code);
        record.ValueTexts[i].Assign(slot.entries[i].text);
    }
    return record;
}

SourceSlot FromRecord(int number, const CategoryRecord& record) {
    SourceSlot slot;
    slot.number = number;
    slot.letters = record.Abbrev.Str();
    slot.title = record.Title.Str();
    int used = 0;
    for (int i = 1; i <= kEntryCount; ++i) {
        // Either half makes an entry count, so gaps between used entries survive: with entries 1
        // and 4 filled, used is 4, and 2 and 3 are kept empty to hold the positions.
        if (!record.Code(i).Empty() || !record.Text(i).Empty()) {
            used = i;
        }
    }
    for (int i = 1; i <= used; ++i) {
        slot.entries.push_back(SourceEntry{record.Code(i).Str(), record.Text(i).Str(), 0});
    }
    return slot;
}

RecordFileContents DecodeRecordFile(const std::string& path, std::string_view bytes) {
    // Zero bytes pass this test and give a catalogue without slots; 1218 bytes give two records,
    // while 1300 leave 82 over and throw.
    if (bytes.size() % kRecordSize != 0) {
        throw ToolError(path + ": " + std::to_string(bytes.size()) +
                        " bytes is not a whole number of " + std::to_string(kRecordSize) +
                        "-byte records (the program stops on the short last one with error 100)");
    }
    RecordFileContents contents;
    const std::size_t count = bytes.size() / kRecordSize;
    const std::size_t loaded = std::min<std::size_t>(count, kSlotCount);
    contents.ignored_records = count - loaded;
    for (std::size_t i = 0; i < loaded; ++i) {
        const std::string_view record_bytes = bytes.substr(i * kRecordSize, kRecordSize);
        SourceSlot slot = FromRecord(static_cast<int>(i) + 1, DecodeRecord(record_bytes));
        // Taken from the raw bytes, since FromRecord sees only the decoded record.
        slot.overlong = OverlongFields(record_bytes);
        contents.catalogue.slots.push_back(std::move(slot));
    }
    return contents;
}

void WriteRecordFile(const std::string& path, const SourceCatalogue& catalogue,
                     const std::string& source_path) {
    std::string bytes;
    for (const SourceSlot& slot : catalogue.slots) {
        bytes += EncodeRecord(ToRecord(slot));
    }
    WriteWholeFile(path, bytes, source_path);
}

SourceCatalogue ReadRecords(const std::string& path, std::string_view bytes,
                            std::ostream& warnings) {
    RecordFileContents contents = DecodeRecordFile(path, bytes);
    if (contents.ignored_records != 0) {
        warnings << path << ": " << contents.ignored_records
                 << " records beyond slot 80 are ignored, as the program ignores them\n";
    }
    return std::move(contents.catalogue);
}

bool IsRecordFile(const std::string& path, std::string_view content) {
    // The name is tried first, so a .dat file without a zero byte still counts as records; a
    // spelling such as .Dat is left to the content test.
    return path.ends_with(".dat") || path.ends_with(".DAT") ||
           content.find('\0') != std::string_view::npos;
}

std::string ReadCatalogueFile(const std::string& path) {
    return ReadRegularFile(path, kMaxCatalogueBytes, "catalogue");
}

namespace {

SourceCatalogue ParseSourceOf(const std::string& path, std::string_view content) {
    try {
        return ParseSource(content);
    } catch (SourceError& error) {
        // The parser knows only line numbers; the error is caught by reference, so the path set
        // here travels with the rethrown object.
        error.path = path;
        throw;
    }
}

}  // namespace

SourceCatalogue ParseSourceFile(const std::string& path) {
    return ParseSourceOf(path, ReadCatalogueFile(path));
}

SourceCatalogue ReadAnyCatalogue(const std::string& path, std::ostream& warnings) {
    const std::string content = ReadCatalogueFile(path);
    return IsRecordFile(path, content) ? ReadRecords(path, content, warnings)
                                       : ParseSourceOf(path, content);
}

Catalogue ToCatalogue(const SourceCatalogue& source) {
    Catalogue catalogue;
    for (const SourceSlot& slot : source.slots) {
        catalogue.Slot(slot.number) = ToRecord(slot);
        catalogue.SetPending(slot.number, true);
    }
    return catalogue;
}
