/*
 * Feeds raw terminal bytes to a KeyDecoder and compares the keys that come out with an expected
 * list. The tests are tables of cases; Check gives each row a decoder of its own, so nothing
 * pending leaks from one row into the next. Decode plays the row's pieces in order, each non-empty
 * one as a separate read, so where a feed is cut is part of what is tested. Both key lists are
 * then compared as text, and the decoder must have nothing left pending.
 */
#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// In a feed, an empty piece stands for a silence of the escape timeout.
const std::string kSilence;

// One table row: `name` only labels a failure, while the division of `feed` into pieces matters,
// since a sequence may be cut between reads or by a silence.
struct Case {
    const char* name;
    std::vector<std::string> feed;
    std::vector<Key> expected;
};

// A key that has no character: code 0 with the PC scan code, so Ext(72) is the Up arrow.
Key Ext(std::uint8_t scan) {
    return Key{0, scan};
}
// A character key, its code in code page 866 and its scan 0: Ж is Ch(0x86).
Key Ch(std::uint8_t code) {
    return Key{code, 0};
}

// Keys are drained only after the whole feed, so a row checks which keys come and in what order,
// not at which piece each became ready. The decoder stays the caller's, to be asked afterwards
// what is pending.
std::vector<Key> Decode(KeyDecoder& decoder, const std::vector<std::string>& feed) {
    for (const std::string& piece : feed) {
        if (piece.empty()) {
            decoder.Silence();
        } else {
            decoder.Feed(piece);
        }
    }
    std::vector<Key> keys;
    while (decoder.HasKey()) {
        keys.push_back(decoder.PopKey());
    }
    return keys;
}

// Keys as decimal pairs, so that a failed comparison shows both lists legibly: Ж and then Up give
// "{134,0} {0,72} ".
std::string Printable(const std::vector<Key>& keys) {
    std::string text;
    for (const Key& key : keys) {
        text += "{" + std::to_string(key.code) + "," + std::to_string(key.scan) + "} ";
    }
    return text;
}

void Check(const Case& c, const HighByteTable* high_bytes = nullptr) {
    KeyDecoder decoder(high_bytes);
    const std::vector<Key> keys = Decode(decoder, c.feed);
    EXPECT_EQ(Printable(keys), Printable(c.expected)) << c.name;
    // A row must leave the decoder idle, which is why a feed ending in a lone ESC needs a kSilence
    // after it.
    EXPECT_FALSE(decoder.Unfinished()) << c.name;
}

TEST(KeyDecoder, ExtendedKeysInEveryForm) {
    // Different spellings must fold into one key: ESC [ A, ESC O A and, with a modifier, ESC [ 1 ;
    // 5 A all give scan 72.
    const Case cases[] = {
        {"CSI arrows", {"\x1b[A\x1b[B\x1b[C\x1b[D"}, {Ext(72), Ext(80), Ext(77), Ext(75)}},
        {"SS3 arrows", {"\x1bOA\x1bOB\x1bOC\x1bOD"}, {Ext(72), Ext(80), Ext(77), Ext(75)}},
        {"CSI Home and End", {"\x1b[H\x1b[F"}, {Ext(71), Ext(79)}},
        {"SS3 Home and End", {"\x1bOH\x1bOF"}, {Ext(71), Ext(79)}},
        {"CSI ~ editing keys",
         {"\x1b[1~\x1b[2~\x1b[3~\x1b[4~\x1b[5~\x1b[6~\x1b[7~\x1b[8~"},
         {Ext(71), Ext(82), Ext(83), Ext(79), Ext(73), Ext(81), Ext(71), Ext(79)}},
        {"CSI ~ F1-F10",
         {"\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~"},
         {Ext(59), Ext(60), Ext(61), Ext(62), Ext(63), Ext(64), Ext(65), Ext(66), Ext(67),
          Ext(68)}},
        {"SS3 F1-F4", {"\x1bOP\x1bOQ\x1bOR\x1bOS"}, {Ext(59), Ext(60), Ext(61), Ext(62)}},
        {"Linux console F1-F5",
         {"\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E"},
         {Ext(59), Ext(60), Ext(61), Ext(62), Ext(63)}},
        {"modifiers give the plain key",
         {"\x1b[1;5A\x1b[3;2~\x1b[1;2P\x1bO5B"},
         {Ext(72), Ext(83), Ext(59), Ext(80)}},
        {"rxvt's modified keys",
         {"\x1b[a\x1bOd\x1b[3$\x1b[5^"},
         {Ext(72), Ext(75), Ext(83), Ext(73)}},
        {"a sequence split across reads", {"\x1b", "[", "2", "~"}, {Ext(82)}},
    };
    for (const Case& c : cases) {
        Check(c);
    }
}

TEST(KeyDecoder, CharactersAndControls) {
    // In the invalid row a broken lead byte must not take its neighbour along: 0xC3 announces a
    // second byte, "(" is none, so 0xC3 is dropped and "(" is still a key. The NUL row passes its
    // length, as a plain literal would end at the NUL.
    const Case cases[] = {
        {"printable ASCII", {"aZ 9~"}, {Ch('a'), Ch('Z'), Ch(' '), Ch('9'), Ch('~')}},
        {"CR and LF are Enter", {"\r\n"}, {Ch(13), Ch(13)}},
        {"DEL and BS are Backspace", {"\x7f\b"}, {Ch(8), Ch(8)}},
        {"Ctrl letters as themselves", {"\x01\x03\x13\x1a"}, {Ch(1), Ch(3), Ch(19), Ch(26)}},
        {"Ctrl-@ is no key", {std::string("a\0b", 3)}, {Ch('a'), Ch('b')}},
        {"Cyrillic as UTF-8", {"Жё"}, {Ch(0x86), Ch(0xF1)}},
        {"a UTF-8 character split across reads", {"\xd0", "\x96"}, {Ch(0x86)}},
        {"CP866 box drawing", {"╬"}, {Ch(0xCE)}},
        {"characters CP866 lacks are dropped", {"a€ü😀b"}, {Ch('a'), Ch('b')}},
        {"invalid UTF-8 is dropped",
         {"\x80x\xc3(\xc0\xafy\xed\xa0\x80z\xff"},
         {Ch('x'), Ch('('), Ch('y'), Ch('z')}},
        {"a character cut by silence is dropped", {"\xd0", kSilence, "a"}, {Ch('a')}},
    };
    for (const Case& c : cases) {
        Check(c);
    }
}

TEST(KeyDecoder, EscapeNeedsSilence) {
    // The same bytes mean different keys depending on the pause: ESC [ A in one piece is an arrow,
    // but with a silence after the ESC it is three characters. A second ESC settles the first at
    // once and then waits in its turn.
    const Case cases[] = {
        {"ESC then silence", {"\x1b", kSilence}, {Ch(27)}},
        {"ESC, silence, then [A is three characters",
         {"\x1b", kSilence, "[A"},
         {Ch(27), Ch('['), Ch('A')}},
        {"two ESC presses", {"\x1b\x1b", kSilence}, {Ch(27), Ch(27)}},
        {"ESC before an arrow", {"\x1b\x1b[B"}, {Ch(27), Ext(80)}},
        {"Alt with a Cyrillic letter is dropped", {"\x1bЖa"}, {Ch('a')}},
        {"Alt with punctuation is dropped", {"\x1b,a"}, {Ch('a')}},
        {"silence inside a sequence drops it", {"\x1b[1;", kSilence, "b"}, {Ch('b')}},
        {"silence with nothing pending", {kSilence, "a", kSilence}, {Ch('a')}},
    };
    for (const Case& c : cases) {
        Check(c);
    }
    // Check demands a finished decoder, so the state in between is tested directly: an ESC without
    // silence is still pending.
    KeyDecoder decoder;
    decoder.Feed("\x1b");
    EXPECT_TRUE(decoder.Unfinished());
}

// Ctrl-C typed over a slow link arrives in the same read as the bytes
// before it: it is Ctrl-C whatever they left unfinished, and a pending ESC
// is delivered first. Only a mouse report's three raw values may be 3.
TEST(KeyDecoder, CtrlCIsNeverLost) {
    // What precedes the 3 decides whether another key comes first: ESC O alone already amounts to
    // Alt+O, scan 24, but ESC O 5 is a sequence under way and gives nothing. In the mouse row
    // three of the 3s are the report's values and the fourth is Ctrl-C; in the last row 3 cannot
    // continue the 0xC3, so it is a key.
    const Case cases[] = {
        {"after ESC in one read", {"\x1b\x03"}, {Ch(27), Ch(3)}},
        {"after ESC in the next read", {"\x1b", "\x03"}, {Ch(27), Ch(3)}},
        {"inside a CSI", {"\x1b[1;\x03"}, {Ch(3)}},
        {"inside the Linux console's F-key", {"\x1b[[\x03"}, {Ch(3)}},
        {"after ESC O, Alt+O first", {"\x1bO\x03"}, {Ext(24), Ch(3)}},
        {"inside an SS3 with parameters", {"\x1bO5\x03"}, {Ch(3)}},
        {"inside an unfinished OSC", {"\x1b]0;title\x03"}, {Ch(3)}},
        {"after ESC P, Alt+P first", {"\x1bP\x03"}, {Ext(25), Ch(3)}},
        {"inside a DCS", {"\x1bPq#\x03"}, {Ch(3)}},
        {"after ESC inside a string", {"\x1b]x\x1b\x03"}, {Ch(3)}},
        {"inside a UTF-8 character", {"\xd0\x03"}, {Ch(3)}},
        {"a mouse report's values", {"\x1b[M\x03\x03\x03\x03"}, {Ch(3)}},
        {"after a mouse report's two-byte value", {"\x1b[M  \xc3\x03"}, {Ch(3)}},
    };
    for (const Case& c : cases) {
        Check(c);
    }
}

// ESC and a Latin letter in one burst is Alt with that letter: 0 and the
// scan code of the letter's key on the PC, whatever its case.
TEST(KeyDecoder, AltLetters) {
    // The literals are split after \x1b wherever a hex digit follows, because the escape would
    // otherwise swallow it: "\x1bd" is one escape, not ESC and d. Case matters only for X: ESC x
    // is Alt+X at once, while ESC X opens a string and becomes Alt+X only on silence.
    const Case cases[] = {
        {"Alt+D ticks a list line as Space does",
         {"\x1b"
          "d"},
         {Ext(32)}},
        {"Alt+Shift+D is Alt+D",
         {"\x1b"
          "D"},
         {Ext(32)}},
        {"the top row", {"\x1bq\x1bw\x1bi\x1bp"}, {Ext(16), Ext(17), Ext(23), Ext(25)}},
        {"the middle row",
         {"\x1b"
          "a\x1bs\x1bl"},
         {Ext(30), Ext(31), Ext(38)}},
        {"the bottom row", {"\x1bz\x1bx\x1bm"}, {Ext(44), Ext(45), Ext(50)}},
        {"the digit row, as the PC's Alt+1 to Alt+=",
         {"\x1b"
          "1\x1b"
          "0\x1b-\x1b="},
         {Ext(120), Ext(129), Ext(130), Ext(131)}},
        {"then a plain letter", {"\x1bxa"}, {Ext(45), Ch('a')}},
        {"after an ESC press",
         {"\x1b\x1b"
          "d"},
         {Ch(27), Ext(32)}},
        {"silence between is ESC, then the letter", {"\x1b", kSilence, "d"}, {Ch(27), Ch('d')}},
        {"Alt+O, Alt+P and Alt+X open sequences: silence makes them keys",
         {"\x1bO", kSilence, "\x1bP", kSilence, "\x1bX", kSilence},
         {Ext(24), Ext(25), Ext(45)}},
        {"a sequence cut by silence is no Alt key",
         {"\x1bO5", kSilence, "\x1bPq", kSilence, "\x1b]", kSilence, "k"},
         {Ch('k')}},
    };
    for (const Case& c : cases) {
        Check(c);
    }
}

TEST(KeyDecoder, UnknownSequencesAreDroppedWhole) {
    // The plain characters around the sequences are the probes: if too few bytes are dropped, the
    // rest turn up as keys, and if too many, the probe is missing. A mouse report ends after three
    // values, not at a final byte, so their width matters: 0xC2 0x80 is one value, but in 0xC2 "!"
    // the 0xC2 is a raw value and "!" the next one, leaving "c" as the key.
    const Case cases[] = {
        {"unknown CSI keys", {"a\x1b[23~\x1b[99~\x1b[Zb"}, {Ch('a'), Ch('b')}},
        {"bracketed paste markers", {"\x1b[200~hi\x1b[201~"}, {Ch('h'), Ch('i')}},
        {"mouse and focus reports", {"\x1b[<0;12;5M\x1b[I\x1b[Ox"}, {Ch('x')}},
        {"X10 mouse reports, press and release", {"\x1b[M !!\x1b[M#!!x"}, {Ch('x')}},
        {"an X10 report far right and down", {"\x1b[M\x20\xff\xe0", "\x1b[M\x23\x80~y"}, {Ch('y')}},
        {"an X10 report in pieces", {"\x1b[", "M ", "!", "!z"}, {Ch('z')}},
        {"X10 values past 95 in UTF-8 (mode 1005)",
         {"\x1b[M \xc2\x80\xc3\xbf"
          "a",
          "\x1b[M#!\xc2",
          "\x80"
          "b"},
         {Ch('a'), Ch('b')}},
        {"a raw X10 value that looks like a lead byte",
         {"\x1b[M \xc2!c\x1b[M !\xc2"
          "d"},
         {Ch('c'), Ch('d')}},
        {"SGR mouse press and release", {"\x1b[<0;120;30M\x1b[<0;120;30m+"}, {Ch('+')}},
        {"unknown CSI finals", {"\x1b[5z\x1b[1;2|\x1b[q\x1b[Yj"}, {Ch('j')}},
        {"a terminal answer", {"\x1b[?62;22c\x1b[12;40R."}, {Ch('.')}},
        {"OSC ended by BEL and by ST", {"\x1b]11;rgb:0/0/0\x07\x1b]0;t\x1b\\q"}, {Ch('q')}},
        {"DCS", {"\x1bP1$r0m\x1b\\w"}, {Ch('w')}},
        {"an overlong parameter list", {"\x1b[" + std::string(40, '1') + "~k"}, {Ch('k')}},
        {"unknown SS3 and Linux keys", {"\x1bOz\x1b[[Zm"}, {Ch('m')}},
        {"a control byte cuts a sequence", {"\x1b[1\r"}, {Ch(13)}},
    };
    for (const Case& c : cases) {
        Check(c);
    }
}

TEST(KeyDecoder, SingleByteCharsetUsesItsTable) {
    HighByteTable koi8{};
    // -1 marks a byte that gives no key; 0xA0 keeps it and is dropped.
    koi8.fill(-1);
    // The table starts at byte 0x80, so 0xF6 is entry 118.
    koi8[0xF6 - 0x80] = 0x86;  // Ж in KOI8-R
    Check({"KOI8-R Ж and an unmapped byte", {"\xf6\xa0z"}, {Ch(0x86), Ch('z')}}, &koi8);
}

}  // namespace
