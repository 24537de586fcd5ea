#pragma once
// Between the source model and the 609-byte records: conversion both ways
// and the record file as a whole.

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue_source.h"
#include "driver/catalogue.h"
#include "tool_files.h"

// The record of a slot; texts beyond their field's maximum are cut.
CategoryRecord ToRecord(const SourceSlot& slot);

// The slot of a record, with the entries up to the last one that holds
// anything: the seven entries of a record always exist, and the ones left
// out of a source are empty.
SourceSlot FromRecord(int number, const CategoryRecord& record);

struct RecordFileContents {
    SourceCatalogue catalogue;
    std::size_t ignored_records = 0;  // records beyond slot 80
};

// The records of a record file's bytes as the program loads them; a size
// that is not a whole number of records is refused, as the program would
// stop on it. Each slot keeps its record's overlong fields. The path only
// names the file in messages.
RecordFileContents DecodeRecordFile(const std::string& path, std::string_view bytes);
// Writes the record file made from the source at `source_path`, which it
// may not be.
void WriteRecordFile(const std::string& path, const SourceCatalogue& catalogue,
                     const std::string& source_path);

// The catalogue of a record file's bytes; records beyond slot 80 are
// reported on `warnings` and left out, as the program ignores them.
SourceCatalogue ReadRecords(const std::string& path, std::string_view bytes,
                            std::ostream& warnings);
// Whether a file's content is a record file rather than a source: record
// files hold zero bytes (every empty field's length) or are named so.
bool IsRecordFile(const std::string& path, std::string_view content);
// A catalogue file's content, within the size of any catalogue.
std::string ReadCatalogueFile(const std::string& path);
// A source file's catalogue.
SourceCatalogue ParseSourceFile(const std::string& path);
// A record file or a source, told apart by name and content.
SourceCatalogue ReadAnyCatalogue(const std::string& path, std::ostream& warnings);
// The catalogue as the program loads it: every slot present is pending.
Catalogue ToCatalogue(const SourceCatalogue& source);
