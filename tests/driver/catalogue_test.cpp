// The record layout and the loading of the catalogue file into its slots.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "console/endings.h"
#include "console/files.h"
#include "driver/catalogue.h"
#include "support/temp_dir.h"

namespace {

// A record whose texts say which record it is.
CategoryRecord Numbered(int n) {
    CategoryRecord record;
    // The remainder keeps the number within the two letters Abbrev has room for.
    record.Abbrev.Assign(std::to_string(n % 100));
    record.Title.Assign("Title " + std::to_string(n));
    for (int i = 0; i < kEntryCount; ++i) {
        // The arrays count from 0 but Code() and Text() from 1, so entry i + 1 carries its own
        // number as its text.
        record.ValueCodes[static_cast<std::size_t>(i)].Assign(std::to_string(i + 1));
        record.ValueTexts[static_cast<std::size_t>(i)].Assign("Entry " + std::to_string(i + 1));
    }
    return record;
}

// Both ends are included, and the records follow one another with nothing between them, as in the
// catalogue file.
std::string Records(int from, int to) {
    std::string bytes;
    for (int n = from; n <= to; ++n) {
        bytes += EncodeRecord(Numbered(n));
    }
    return bytes;
}

void ExpectSameRecord(const CategoryRecord& actual, const CategoryRecord& expected) {
    EXPECT_EQ(actual.Abbrev.View(), expected.Abbrev.View());
    EXPECT_EQ(actual.Title.View(), expected.Title.View());
    for (int i = 1; i <= kEntryCount; ++i) {
        EXPECT_EQ(actual.Code(i).View(), expected.Code(i).View()) << "entry " << i;
        EXPECT_EQ(actual.Text(i).View(), expected.Text(i).View()) << "entry " << i;
    }
}

// Loads the bytes as geek_in.dat from a fresh folder.
class LoadCatalogueTest : public ::testing::Test {
protected:
    void Load(const std::string& bytes) {
        dir_.WriteFile("geek_in.dat", bytes);
        ASSERT_EQ(file_.Open("geek_in.dat"), 0);
        LoadCatalogue(file_, catalogue_);
    }
    std::vector<int> PendingSlots() const {
        std::vector<int> slots;
        // Goes one slot beyond each end of the valid range, so a flag that shows up for slot 0 or
        // 81 makes the comparison fail.
        for (int n = 0; n <= kSlotCount + 1; ++n) {
            if (catalogue_.Pending(n)) {
                slots.push_back(n);
            }
        }
        return slots;
    }
    static std::vector<int> Range(int from, int to) {
        std::vector<int> slots;
        for (int n = from; n <= to; ++n) {
            slots.push_back(n);
        }
        return slots;
    }

    // Declared before file_ and so destroyed after it: the folder outlives the file object that
    // reads from it.
    TempDir dir_;
    RecordFile file_{kRecordSize};
    Catalogue catalogue_;
};

TEST_F(LoadCatalogueTest, EmptyFileFillsNothing) {
    Load("");
    EXPECT_TRUE(PendingSlots().empty());
    ExpectSameRecord(catalogue_[1], CategoryRecord{});
}

TEST_F(LoadCatalogueTest, ThreeRecordsFillSlotsOneToThree) {
    Load(Records(1, 3));
    EXPECT_EQ(PendingSlots(), Range(1, 3));
    for (int n = 1; n <= 3; ++n) {
        ExpectSameRecord(catalogue_[n], Numbered(n));
    }
    ExpectSameRecord(catalogue_[4], CategoryRecord{});
}

TEST_F(LoadCatalogueTest, ShortLastRecordIsReadErrorAfterTheWholeOnes) {
    // A single byte behind three whole records is enough to count as a fourth, short one.
    dir_.WriteFile("geek_in.dat", Records(1, 3) + "x");
    ASSERT_EQ(file_.Open("geek_in.dat"), 0);
    try {
        LoadCatalogue(file_, catalogue_);
        ADD_FAILURE() << "a short record must end the run";
    } catch (const RuntimeFault& fault) {
        EXPECT_EQ(fault.error_number, 100);
    }
    // The fault does not undo the load: records stored before it stay in their slots and stay
    // pending.
    EXPECT_EQ(PendingSlots(), Range(1, 3));
    ExpectSameRecord(catalogue_[3], Numbered(3));
    ExpectSameRecord(catalogue_[4], CategoryRecord{});
}

TEST_F(LoadCatalogueTest, EightyRecordsFillEverySlot) {
    Load(Records(1, kSlotCount));
    EXPECT_EQ(PendingSlots(), Range(1, kSlotCount));
    ExpectSameRecord(catalogue_[kSlotCount], Numbered(kSlotCount));
}

TEST_F(LoadCatalogueTest, RecordsBeyondEightyAreIgnored) {
    Load(Records(1, kSlotCount + 2));
    EXPECT_EQ(PendingSlots(), Range(1, kSlotCount));
    ExpectSameRecord(catalogue_[kSlotCount], Numbered(kSlotCount));
    // The slots on both sides of the range are checked too, since records 81 and 82 must not end
    // up there by running over or wrapping round.
    ExpectSameRecord(catalogue_[0], CategoryRecord{});
    ExpectSameRecord(catalogue_[kSlotCount + 1], CategoryRecord{});
}

// Nothing behind slot 80 is read: neither a short record there nor a file
// of 10 GB (sparse, so the test writes nothing) changes the load or its time.
TEST_F(LoadCatalogueTest, NothingBeyondEightyIsRead) {
    // Size 0 stands for leaving the file as written, with its short tail; the other value
    // stretches it to 10 GB.
    for (const std::uintmax_t size : {std::uintmax_t{0}, std::uintmax_t{10} << 30}) {
        SCOPED_TRACE(size);
        dir_.WriteFile("geek_in.dat", Records(1, kSlotCount) + "short");
        if (size > 0) {
            std::filesystem::resize_file(dir_.Path() / "geek_in.dat", size);
        }
        // Each round gets a new file and catalogue, so slots filled in the first round cannot hide
        // a failed load in the second.
        RecordFile file(kRecordSize);
        ASSERT_EQ(file.Open("geek_in.dat"), 0);
        Catalogue catalogue;
        LoadCatalogue(file, catalogue);
        EXPECT_TRUE(catalogue.Pending(kSlotCount));
        ExpectSameRecord(catalogue[kSlotCount], Numbered(kSlotCount));
    }
}

// Records read ahead are handed out one by one with the same end test as
// records read from the file, across the end of what was read ahead.
TEST(RecordFileTest, ReadAheadServesTheSameRecords) {
    TempDir dir;
    dir.WriteFile("records", "aaabbbcccdd");
    RecordFile file(3);
    ASSERT_EQ(file.Open("records"), 0);
    file.ReadAhead(2);
    std::string read;
    // Nine bytes are the three whole records. Without this bound the loop would go on to the short
    // one, because AtEnd stays false while bytes remain.
    while (!file.AtEnd() && read.size() < 9) {
        read += file.Read();
    }
    EXPECT_EQ(read, "aaabbbccc");
    EXPECT_FALSE(file.AtEnd());
    EXPECT_THROW(file.Read(), RuntimeFault) << "the short last record";
}

TEST(RecordLayoutTest, FieldsStandAtTheirOffsets) {
    CategoryRecord record;
    record.Abbrev.Assign("ab");
    record.Title.Assign("T");
    record.ValueCodes[1].Assign("++");
    record.ValueTexts[6].Assign("last");
    const std::string bytes = EncodeRecord(record);
    ASSERT_EQ(bytes.size(), kRecordSize);
    // The literal is split because a hex escape takes in every hex digit after it, and "a" and "b"
    // are hex digits. The length is given so that exactly four bytes are compared: the length 2,
    // "ab", and the title's length 1.
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x02"
                                              "ab\x01",
                                              4));
    EXPECT_EQ(bytes[4], 'T');
    // A code takes 4 bytes, its length and room for three characters, so index 1 starts at 84 + 4.
    // The seven codes end at 112, where the texts begin, each of 71 bytes: a length and room for
    // 70.
    EXPECT_EQ(bytes.substr(84 + 4, 3), std::string("\x02++", 3));
    EXPECT_EQ(bytes.substr(112 + 6 * 71, 5), "\x04last");
    // From the end of "last" to the end of the record there are only zero bytes, so unused room is
    // written as zeros.
    EXPECT_EQ(bytes.find_first_not_of('\0', 112 + 6 * 71 + 5), std::string::npos);
    ExpectSameRecord(DecodeRecord(bytes), record);
}

TEST(RecordLayoutTest, BytesBehindALengthMeanNothing) {
    std::string bytes = EncodeRecord(Numbered(7));
    bytes[1 + 1] = 'Z';      // second letter room of a one-letter Abbrev
    // The title's length is at offset 3 and its text starts at 4, so the seven characters of
    // "Title 7" end at 10 and this changes byte 11.
    bytes[3 + 1 + 7] = 'Z';  // behind "Title 7"
    ExpectSameRecord(DecodeRecord(bytes), Numbered(7));
}

TEST(RecordLayoutTest, LengthAboveTheFieldMaximumIsCut) {
    // The fill has no zero byte, so only the field maximum can end a text here.
    std::string bytes(kRecordSize, 'q');
    bytes[0] = static_cast<char>(200);
    bytes[3] = static_cast<char>(255);
    for (std::size_t i = 0; i < kEntryCount; ++i) {
        bytes[84 + 4 * i] = 9;
        // Just one above the maximum of 70, the smallest length that has to be cut.
        bytes[112 + 71 * i] = 71;
    }
    const CategoryRecord record = DecodeRecord(bytes);
    EXPECT_EQ(record.Abbrev.View(), "qq");
    EXPECT_EQ(record.Title.View(), std::string(80, 'q'));
    for (int i = 1; i <= kEntryCount; ++i) {
        EXPECT_EQ(record.Code(i).View(), "qqq");
        EXPECT_EQ(record.Text(i).View(), std::string(70, 'q'));
    }
}

// Behind a length above the maximum the room is fill, so a zero byte in it
// ends the text; behind a length within the maximum every byte is text.
TEST(RecordLayoutTest, TextOfAnOverlongLengthEndsAtItsFirstZeroByte) {
    struct Case {
        unsigned char length;
        std::string room;  // the title field's 80 bytes of room start with this
        std::string title;
    };
    const Case cases[] = {
        {200, std::string("Kibo\0\0rest", 10), "Kibo"},
        {81, std::string("\0abc", 4), ""},
        {255, "no zero at all", "no zero at all" + std::string(66, 'x')},
        {10, std::string("Kibo\0\0rest", 10), std::string("Kibo\0\0rest", 10)},
    };
    for (const Case& c : cases) {
        std::string bytes = EncodeRecord(CategoryRecord{});
        // Fills the room with "x" before the case's own text goes in. The zeros of an empty record
        // would otherwise end an overlong title early, and "no zero at all" could not run on to 80
        // characters.
        bytes.replace(4, 80, std::string(80, 'x'));
        bytes.replace(4, c.room.size(), c.room);
        bytes[3] = static_cast<char>(c.length);
        EXPECT_EQ(DecodeRecord(bytes).Title.View(), c.title) << int{c.length};
    }
}

TEST(RecordLayoutTest, OverlongFieldsAreNamedInRecordOrder) {
    std::string bytes = EncodeRecord(Numbered(3));
    bytes[0] = 3;                                  // letters, at most 2
    bytes[84 + 4 * 5] = 4;                         // code 6, at most 3
    bytes[112 + 71 * 1] = static_cast<char>(255);  // description 2, at most 70
    // The order is that of the bytes in the record, not of the entry numbers: the code of entry 6
    // comes before the text of entry 2, as all codes stand before the texts.
    const std::vector<OverlongField> fields = OverlongFields(bytes);
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields[0].kind, OverlongField::Kind::kAbbrev);
    EXPECT_EQ(fields[0].length, 3u);
    EXPECT_EQ(fields[0].maximum, 2u);
    EXPECT_EQ(fields[1].kind, OverlongField::Kind::kCode);
    // Entries are reported counting from 1, so the code at index 5 is entry 6.
    EXPECT_EQ(fields[1].entry, 6);
    EXPECT_EQ(fields[2].kind, OverlongField::Kind::kText);
    EXPECT_EQ(fields[2].entry, 2);
    EXPECT_EQ(fields[2].length, 255u);
    EXPECT_TRUE(OverlongFields(EncodeRecord(Numbered(3))).empty());
}

TEST(ListedEntryCountTest, CountsTheEntriesBeforeTheLastSemicolon) {
    struct Case {
        std::vector<std::string> codes;
        int expected;
    };
    // Only the last semicolon ends the list. An earlier one counts as an entry, so "a", "b", "c",
    // ";", "d", ";" gives 5, and so does an empty code. With no semicolon all seven entries count.
    const Case cases[] = {
        {{";"}, 0},
        {{"++", "+", "", "-", "--", ";"}, 5},
        {{"a", "b", "c", ";", "d", ";"}, 5},
        {{"a", "b", "c", "d", "e", "f", ";"}, 6},
        {{"a", ";", "b"}, 1},
        {{"++", "+", "", "-", "--"}, 7},
        {{}, 7},
    };
    for (const Case& c : cases) {
        CategoryRecord record;
        // Codes the case does not list stay empty, as in a new record.
        for (std::size_t i = 0; i < c.codes.size(); ++i) {
            record.ValueCodes[i].Assign(c.codes[i]);
        }
        EXPECT_EQ(ListedEntryCount(record), c.expected) << ::testing::PrintToString(c.codes);
    }
}

TEST(CatalogueTest, SlotsOutsideOneToEightyAreEmptyAndNeverPending) {
    Catalogue catalogue;
    catalogue.Slot(80).Title.Assign("last");
    // Setting a flag outside the range is allowed and has no effect, so callers need no check of
    // their own.
    catalogue.SetPending(0, true);
    catalogue.SetPending(81, true);
    catalogue.SetPending(80, true);
    EXPECT_FALSE(catalogue.Pending(0));
    EXPECT_FALSE(catalogue.Pending(81));
    EXPECT_TRUE(catalogue.Pending(80));
    EXPECT_EQ(catalogue[80].Title.View(), "last");
    EXPECT_TRUE(catalogue[0].Title.Empty());
    EXPECT_TRUE(catalogue[81].Title.Empty());
}

}  // namespace
