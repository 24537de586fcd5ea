/*
 * Builds one key script over the sample catalogue by cutting a generated interview script into
 * slices and putting extra keys between them. Each checkpoint is the length of the script at the
 * moment it is recorded, so the order of the appends and the checkpoints matters.
 */
#include "support/sample_run.h"

#include <stdexcept>

#include "driver/catalogue.h"
#include "support/interview_harness.h"

namespace {

harness::Slots SampleSlots() {
    RecordFile file(kRecordSize);
    if (file.Open(PUNDARVELL_SAMPLE_DAT) != 0) {
        throw std::runtime_error("no sample catalogue at " PUNDARVELL_SAMPLE_DAT);
    }
    Catalogue catalogue;
    LoadCatalogue(file, catalogue);
    harness::Slots slots;
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        // Slots that are not pending stay out of the map, so InterviewKeys adds no list answer for
        // them.
        if (catalogue.Pending(slot)) {
            slots[slot] = catalogue[slot];
        }
    }
    return slots;
}

// Keys [from, to) of a script appended to another.
void Append(KeyScript& to_keys, const KeyScript& from_keys, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
        const Key& key = from_keys.Keys()[i];
        // A zero code marks an extended key, which is told apart only by its scan code.
        if (key.code == 0) {
            to_keys.Extended(key.scan);
        } else {
            to_keys.Char(key.code);
        }
    }
}

}  // namespace

KeyScript FirstKeys(const KeyScript& keys, std::size_t count) {
    KeyScript first;
    Append(first, keys, 0, count);
    return first;
}

// The interview's keys come from the shared harness; the refused age and
// the pause after it go in before its age answer.
SampleRun SampleRunKeys() {
    harness::Answers answers;
    answers.professions = {2, 4};
    const KeyScript first_list = harness::ListAnswer(5, {2}, 2);
    answers.lists[1] = first_list;
    const KeyScript interview = harness::InterviewKeys(SampleSlots(), answers);
    const std::size_t professions = harness::TickLines(answers.professions, 0).Keys().size();
    const std::size_t age = 3;  // "30" and Enter
    // The slices count on category 1 being asked right after the age: 6 profession keys, 3 for the
    // age and 9 for the list end it at 18.
    const std::size_t first_list_end = professions + age + first_list.Keys().size();

    SampleRun run;
    run.checkpoints.push_back({"name prompt", 0});
    run.keys.Enter(2);  // an empty name, the pause after it
    // The closing Enter is held back so that the checkpoint falls while the ticks are still on the
    // screen, here after 7 keys.
    Append(run.keys, interview, 0, professions - 1);
    run.checkpoints.push_back({"professions ticked", run.keys.Keys().size()});
    Append(run.keys, interview, professions - 1, professions);
    run.keys.Type("12a").Enter();
    run.checkpoints.push_back({"age refused", run.keys.Keys().size()});
    run.keys.Enter();
    Append(run.keys, interview, professions, first_list_end - 1);
    run.checkpoints.push_back({"first category ticked", run.keys.Keys().size()});
    Append(run.keys, interview, first_list_end - 1, interview.Keys().size());
    run.checkpoints.push_back({"written file shown", run.keys.Keys().size()});
    return run;
}
