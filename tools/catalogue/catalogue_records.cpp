#include "catalogue_records.h"

#include <algorithm>
#include <fstream>
#include <iterator>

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
        if (!record.Code(i).Empty() || !record.Text(i).Empty()) {
            used = i;
        }
    }
    for (int i = 1; i <= used; ++i) {
        slot.entries.push_back(SourceEntry{record.Code(i).Str(), record.Text(i).Str(), 0});
    }
    return slot;
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw ToolError("cannot open " + path);
    }
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        throw ToolError("cannot read " + path);
    }
    return content;
}

RecordFileContents DecodeRecordFile(const std::string& path, std::string_view bytes) {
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
        const auto record = DecodeRecord(bytes.substr(i * kRecordSize, kRecordSize));
        contents.catalogue.slots.push_back(FromRecord(static_cast<int>(i) + 1, record));
    }
    return contents;
}

void WriteRecordFile(const std::string& path, const SourceCatalogue& catalogue) {
    std::string bytes;
    for (const SourceSlot& slot : catalogue.slots) {
        bytes += EncodeRecord(ToRecord(slot));
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        throw ToolError("cannot write " + path);
    }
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

namespace {

// Record files hold zero bytes (every empty field's length) or are named so;
// sources are text.
bool IsRecordFile(const std::string& path, const std::string& content) {
    return path.ends_with(".dat") || path.ends_with(".DAT") ||
           content.find('\0') != std::string::npos;
}

}  // namespace

SourceCatalogue ReadAnyCatalogue(const std::string& path, std::ostream& warnings) {
    const std::string content = ReadWholeFile(path);
    return IsRecordFile(path, content) ? ReadRecords(path, content, warnings)
                                       : ParseSource(content);
}

Catalogue ToCatalogue(const SourceCatalogue& source) {
    Catalogue catalogue;
    for (const SourceSlot& slot : source.slots) {
        catalogue.Slot(slot.number) = ToRecord(slot);
        catalogue.SetPending(slot.number, true);
    }
    return catalogue;
}
