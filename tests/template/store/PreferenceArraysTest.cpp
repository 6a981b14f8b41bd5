// PreferenceArrays: the saved string-array form (header bytes, standard Base64 with padding, "|",
// the joined strings, lengths in UTF-16 code units), exactly as other versions of the game write
// and read it, and the refusals and corrupt values that must not crash or lose what was saved.
#include "engine/prefs/Preferences.h"
#include "support/GameTestFixture.h"
#include "template/store/PreferenceArrays.h"

namespace nestwork_test {
namespace {

using engine::LogLevel;
using TamberTemplate::Store::PreferenceArrays;
using Strings = std::vector<std::string>;

// The tests go through PreferenceArrays on one side and the raw preference text on the other, so
// the stored form is pinned down as well as the round trip.
class PreferenceArraysTest : public GameTest {
protected:
    engine::Preferences& Prefs() { return E().Prefs(); }
};

// A null saved text means that only the round trip is checked, as for the 255-character string,
// whose header would be awkward to spell out.
struct SavedCase {
    const char* name;
    Strings array;
    const char* saved;
};
void PrintTo(const SavedCase& c, std::ostream* os) {
    *os << c.name;
}

class SavedForm : public PreferenceArraysTest, public ::testing::WithParamInterface<SavedCase> {};

// Saved texts as every version writes them: header [3, lengths...] in Base64, "|", the strings.
INSTANTIATE_TEST_SUITE_P(
    Examples, SavedForm,
    ::testing::Values(
        SavedCase{"two strings", {"ab", "c"}, "AwIB|abc"}, SavedCase{"empty array", {}, "Aw==|"},
        SavedCase{"one empty string", {""}, "AwA=|"},
        SavedCase{"three strings, no padding", {"dog", "", "cat_x"}, "AwMABQ==|dogcat_x"},
        SavedCase{"keys of the store", {"dog_golden", "cat_ginger"}, "AwoK|dog_goldencat_ginger"},
        SavedCase{"two bytes in UTF-8 count one unit", {"\xC3\xA9t\xC3\xA9"}, "AwM=|\xC3\xA9t\xC3\xA9"},
        SavedCase{"outside the basic plane counts two",
                  {"\xF0\x9F\x90\xB6", "a"},
                  "AwIB|\xF0\x9F\x90\xB6"
                  "a"},
        SavedCase{"a bar inside a string", {"a|b", "|"}, "AwMB|a|b|"},
        SavedCase{"the longest string", {std::string(255, 'x')}, nullptr}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in test names, so other
        // characters become "_"; two case names must still differ after that. The cast matters
        // because isalnum is undefined for a negative char.
        std::string n = info.param.name;
        for (char& c : n)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

TEST_P(SavedForm, IsWrittenExactlyAndReadsBack) {
    const SavedCase& c = GetParam();
    ASSERT_TRUE(PreferenceArrays::SetStringArray("k", c.array));
    if (c.saved) {
        // For {"ab", "c"} the header is 3, 2, 1: the kind, then the two lengths. That is AwIB in
        // Base64, followed by the bar and "abc", which the lengths cut into 2 and 1.
        EXPECT_EQ(Prefs().GetString("k"), c.saved);
    }
    EXPECT_EQ(PreferenceArrays::GetStringArray("k"), c.array);
    // A value written by another version of the game reads the same.
    Prefs().DeleteKey("k");
    // The text is put in by hand, so reading is tested apart from writing; a mistake made alike by
    // both would pass the round trip above.
    if (c.saved) {
        Prefs().SetString("k", c.saved);
        EXPECT_EQ(PreferenceArrays::GetStringArray("k"), c.array);
    }
    EXPECT_FALSE(Logged(LogLevel::Error, ""));
}

// A raw saved text with the array it should give and, if it is refused, the error that is logged.
struct BadCase {
    const char* name;
    const char* saved;
    const char* error;  // nullptr: reads fine
    Strings expected;
};
void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.name;
}

class ReadingSavedText : public PreferenceArraysTest, public ::testing::WithParamInterface<BadCase> {};

// "Aw=|ab" has its bar at index 3, while the shortest header, "Aw==", already takes four
// characters. AwIB asks for 2 + 1 = 3 units, so "ab" is too short and "abcdef" has three to spare.
// AwE= asks for one unit, but the character after it takes two and cannot be split. BAIB starts
// with kind 4 instead of 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadingSavedText,
    ::testing::Values(
        BadCase{"no bar", "AwIBabc", "Corrupt preference file for k", {}},
        BadCase{"bar before index 4", "Aw=|ab", "Corrupt preference file for k", {}},
        BadCase{"empty text", "", "Corrupt preference file for k", {}},
        BadCase{"header not Base64", "A*IB|abc", "Corrupt preference file for k", {}},
        BadCase{"header of a wrong length", "AwIBA|abc", "Corrupt preference file for k", {}},
        BadCase{"another kind of array", "BAIB|abc", "k is not a string array", {}},
        BadCase{"a length past the end", "AwIB|ab", "Corrupt preference file for k", {}},
        BadCase{"a cut through a character", "AwE=|\xF0\x9F\x90\xB6", "Corrupt preference file for k", {}},
        BadCase{"text that is not UTF-8", "AwE=|\xFF", "Corrupt preference file for k", {}},
        BadCase{"text after the last string is ignored", "AwIB|abcdef", nullptr, {"ab", "c"}},
        BadCase{"only the header of an empty array", "Aw==|", nullptr, {}}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& c : n)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

TEST_P(ReadingSavedText, GivesTheArrayOrAnErrorNamingTheKeyAndLeavesTheValue) {
    const BadCase& c = GetParam();
    Prefs().SetString("k", c.saved);
    EXPECT_EQ(PreferenceArrays::GetStringArray("k"), c.expected);
    // If the key counted as absent, these defaults would give three "x"; a corrupt value gives an
    // empty array instead.
    EXPECT_EQ(PreferenceArrays::GetStringArray("k", "x", 3), c.expected)
        << "a present key never gives the default";
    // Two reads were made, and each one logs its error.
    if (c.error)
        EXPECT_EQ(E().LogRecords().Count(LogLevel::Error, c.error), 2);
    else
        EXPECT_FALSE(Logged(LogLevel::Error, ""));
    EXPECT_EQ(Prefs().GetString("k"), c.saved) << "reading never rewrites the saved value";
}

TEST_F(PreferenceArraysTest, AnAbsentKeyGivesTheDefaultsSilentlyAndAValueOfAnotherTypeIsCorrupt) {
    EXPECT_EQ(PreferenceArrays::GetStringArray("none"), Strings{});
    EXPECT_EQ(PreferenceArrays::GetStringArray("none", "x", 3), (Strings{"x", "x", "x"}));
    // A negative size gives an empty array; converted unchecked to an unsigned size it would
    // become enormous.
    EXPECT_EQ(PreferenceArrays::GetStringArray("none", "x", -2), Strings{});
    EXPECT_FALSE(Logged(LogLevel::Error, ""));

    Prefs().SetInt("number", 7);
    // Starts filled, to show that a failed read empties the output and does not leave old entries
    // that look like a result.
    Strings out{"stale"};
    EXPECT_EQ(PreferenceArrays::ReadStringArray("number", out), PreferenceArrays::ReadState::Corrupt);
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(Logged(LogLevel::Error, "Corrupt preference file for number"));
    // The integer is still there: a read of the wrong type does not clear the key.
    EXPECT_EQ(Prefs().GetInt("number"), 7);
}

// Entries are optional so that a missing one (nullopt) can be told from an empty string, which is
// allowed.
struct RefusalCase {
    const char* name;
    std::vector<std::optional<std::string>> array;
    const char* error;
};
void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class Refusals : public PreferenceArraysTest, public ::testing::WithParamInterface<RefusalCase> {};

// Each length is stored in one header byte, so 255 units is the most a string can have. The limit
// counts UTF-16 units: 128 characters outside the basic plane make 256 and are refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, Refusals,
    ::testing::Values(RefusalCase{"a missing entry",
                                  {"a", std::nullopt, "b"},
                                  "Can't save null entries in the string array when setting k"},
                      RefusalCase{"256 characters",
                                  {"a", std::string(256, 'x')},
                                  "Strings cannot be longer than 255 characters when setting k"},
                      RefusalCase{"128 characters of two units each",
                                  {[] {
                                      std::string s;
                                      // Four bytes and two units per turn, so 512 bytes and 256
                                      // units in the end.
                                      for (int i = 0; i < 128; ++i) s += "\xF0\x9F\x90\xB6";
                                      return s;
                                  }()},
                                  "Strings cannot be longer than 255 characters when setting k"},
                      RefusalCase{
                          "text that is not UTF-8", {"\xC3"}, "Strings must be UTF-8 text when setting k"}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& c : n)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

TEST_P(Refusals, WriteNothingAndKeepThePreviousValue) {
    // A value is saved first, so a refused write that had cleared or half replaced it would show.
    // The valid "a" ahead of a bad entry must not be stored either.
    ASSERT_TRUE(PreferenceArrays::SetStringArray("k", Strings{"kept"}));
    EXPECT_FALSE(PreferenceArrays::SetStringArray("k", GetParam().array));
    EXPECT_TRUE(Logged(LogLevel::Error, GetParam().error));
    EXPECT_EQ(PreferenceArrays::GetStringArray("k"), Strings{"kept"});
}

TEST_F(PreferenceArraysTest, EncodeAndDecodeAgreeOnLongArrays) {
    // 300 strings: a header of 301 bytes, several Base64 blocks and padding.
    Strings many;
    // Lengths run from 0 to 6 and the letters change along the way, so empty strings are included
    // and a cut at the wrong place gives the wrong text.
    for (int i = 0; i < 300; ++i)
        many.push_back(std::string(static_cast<size_t>(i % 7), static_cast<char>('a' + i % 26)));
    Strings back;
    // Encode and Decode are called directly, without preferences. The 301 header bytes are 100
    // groups of three and one left over, so the Base64 part has 404 characters and ends in two
    // padding signs.
    ASSERT_EQ(PreferenceArrays::Decode(PreferenceArrays::Encode(many), back),
              PreferenceArrays::DecodeResult::Ok);
    EXPECT_EQ(back, many);
}

}  // namespace
}  // namespace nestwork_test
