#include "protocol/name_packing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

struct PackCase {
  const char* text;
  int count;
  std::vector<std::uint16_t> words;
  int stoppedAt;  // characters packed
};

class PackNameTest : public ::testing::TestWithParam<PackCase> {};

TEST_P(PackNameTest, PacksWordsAndStopsWhereTheWordsAreFull) {
  const PackCase& c = GetParam();
  std::vector<std::uint16_t> words(c.count, 0xBEEF);
  const char* stopped = PackName(c.text, words.data(), c.count);
  EXPECT_EQ(words, c.words) << "text \"" << c.text << "\"";
  EXPECT_EQ(stopped - c.text, c.stoppedAt) << "text \"" << c.text << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Table, PackNameTest,
    ::testing::Values(PackCase{"", 2, {0, 0}, 0},      // every word cleared
                      PackCase{"AB", 1, {42}, 2},      // short last word not shifted
                      PackCase{"ABC", 1, {1683}, 3},   //
                      PackCase{"ABCD", 1, {1683}, 3},  // stops when the words are full
                      PackCase{"ABCDEFGHI", 3, {1683, 6606, 11529}, 9},
                      PackCase{"a", 1, {37}, 1},  // lower case is "other"
                      PackCase{"Z9-", 1, {26 * 1600 + 36 * 40 + 37}, 3},
                      PackCase{"0", 1, {27}, 1},    //
                      PackCase{"XYZ", 0, {}, 0}));  // no words: nothing packed

struct UnpackCase {
  std::vector<std::uint16_t> words;
  std::string text;
};

class UnpackNameTest : public ::testing::TestWithParam<UnpackCase> {};

TEST_P(UnpackNameTest, SkipsZeroDigitsAndMapsTheCodesAbove36ToDots) {
  const UnpackCase& c = GetParam();
  char output[3 * 4 + 1];
  std::fill(std::begin(output), std::end(output), 'x');
  char* end = UnpackName(c.words.data(), static_cast<int>(c.words.size()), output);
  EXPECT_EQ(std::string(output), c.text);
  EXPECT_EQ(end - output, static_cast<long>(c.text.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Table, UnpackNameTest,
    ::testing::Values(UnpackCase{{}, ""}, UnpackCase{{0}, ""}, UnpackCase{{42}, "AB"},
                      UnpackCase{{1683}, "ABC"}, UnpackCase{{1683, 0, 1683}, "ABCABC"},
                      UnpackCase{{37 * 1600 + 38 * 40 + 39}, "..."},
                      UnpackCase{{1 * 1600 + 0 * 40 + 2}, "AB"},  // a 0 digit in the middle
                      UnpackCase{{27 * 1600 + 36 * 40 + 26}, "09Z"},
                      // Words above 63999 wrap in the top digit: 65535 = 40*1600 + 38*40 + 15
                      UnpackCase{{65535}, ".O"}));

struct ParamsCase {
  std::int32_t lParam;
  std::int32_t wParam;
  std::string name;
};

class NameFromParamsTest : public ::testing::TestWithParam<ParamsCase> {};

TEST_P(NameFromParamsTest, ReadsLowThenHighHalfOfLParamThenLowHalfOfWParam) {
  const ParamsCase& c = GetParam();
  char output[kPackedNameCapacity];
  NameFromParams(c.lParam, c.wParam, output);
  EXPECT_EQ(std::string(output), c.name) << "L=" << c.lParam << " W=" << c.wParam;
}

INSTANTIATE_TEST_SUITE_P(
    Table, NameFromParamsTest,
    ::testing::Values(ParamsCase{0, 0, ""}, ParamsCase{1683, 0, "ABC"},
                      ParamsCase{0, 1683, "ABC"},  // empty words add nothing
                      ParamsCase{(6606 << 16) | 1683, 11529, "ABCDEFGHI"},
                      ParamsCase{6606 << 16, 0, "DEF"},
                      // The high half of wParam is not used.
                      ParamsCase{1683, static_cast<std::int32_t>(0x7FFF0000u | 42), "ABCAB"},
                      ParamsCase{static_cast<std::int32_t>(0xFFFFFFFFu), -1, ".O.O.O"}));

TEST(ParamsFromName, RoundTripsNamesOfUpToNineCharactersAndCutsLongerOnes) {
  const struct {
    const char* name;
    const char* expected;
  } cases[] = {{"", ""},
               {"ABC", "ABC"},
               {"NODE1", "NODE1"},
               {"ABCDEFGHI", "ABCDEFGHI"},
               {"ABCDEFGHIJK", "ABCDEFGHI"},
               {"ab", ".."}};
  for (const auto& c : cases) {
    std::int32_t l = 0, w = 0;
    ParamsFromName(c.name, l, w);
    char output[kPackedNameCapacity];
    NameFromParams(l, w, output);
    EXPECT_STREQ(output, c.expected) << "name \"" << c.name << "\"";
  }
}

}  // namespace
