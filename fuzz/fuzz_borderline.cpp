// Fuzz target: the playing drill's prepared hands (borderline.dck). Whatever
// the bytes, the reader either refuses them with a message naming a line of
// the file and leaves the hands as they were, or gives exactly 32 hands with
// an answer of H, S, D or P and card codes 1..52, which written out again
// read back the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/drills/borderline.h"
#include "core/formats/itemreader.h"
#include "fuzz/fuzzcheck.h"

using namespace korvo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxItemFileBytes) return 0;  // refused before reading
    std::vector<BorderlineHand> hands(1);
    hands[0].message = "before";
    ItemReader in;
    in.setText("borderline.dck", std::string(reinterpret_cast<const char*>(data), size));
    if (const auto err = readBorderlineText(in, hands)) {
        FUZZ_CHECK(!err->what.empty() && err->line >= 1 && err->line <= int(size) + 1,
                   "a refusal says what and where");
        FUZZ_CHECK(hands.size() == 1 && hands[0].message == "before",
                   "a refused file changes nothing");
        return 0;
    }
    FUZZ_CHECK(hands.size() == size_t(kBorderlineHands), "exactly 32 hands");
    ItemWriter w;
    w.str("title").endLine();
    for (const BorderlineHand& h : hands) {
        FUZZ_CHECK(h.answer == 'H' || h.answer == 'S' || h.answer == 'D' || h.answer == 'P',
                   "an answer of H, S, D or P");
        for (int card : {h.card1, h.card2, h.upCard})
            FUZZ_CHECK(card >= 1 && card <= 52, "card codes 1..52");
        FUZZ_CHECK(storableText(h.message), "a message that can be written");
        w.str(h.message).str(std::string(1, h.answer)).num(h.card1).num(h.card2).num(h.upCard);
        w.endLine();
    }
    std::vector<BorderlineHand> back;
    ItemReader again;
    again.setText("borderline.dck", w.text());
    FUZZ_CHECK(!readBorderlineText(again, back), "what was written reads back");
    for (size_t i = 0; i < hands.size(); ++i)
        FUZZ_CHECK(back[i].message == hands[i].message && back[i].answer == hands[i].answer &&
                       back[i].card1 == hands[i].card1 && back[i].card2 == hands[i].card2 &&
                       back[i].upCard == hands[i].upCard,
                   "the same hands both times");
    return 0;
}
