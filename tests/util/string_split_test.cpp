// The three splitters and the token array they hand to the caller.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "util/string.h"

namespace {

// Owns a token array for the length of a test, so every path releases it
// (the sanitizer build reports a leak otherwise).
struct Tokens {
    // Count and array start unset, and the destructor frees whatever the parse left. A failed
    // parse leaves a null array.
    int count = -1;
    char **array = nullptr;
    ~Tokens() { free_parsed_array(count, array); }

    // Copies the first count tokens. After a failure count is 0, so the result is empty.
    std::vector<std::string> words() const {
        std::vector<std::string> out;
        for (int i = 0; i < count; ++i) {
            out.emplace_back(array[i]);
        }
        return out;
    }
};

using Words = std::vector<std::string>;

struct SplitRow {
    const char *why;
    const char *text;
    char sep;
    int rc;
    Words tokens;
};

// Every separator ends a token, so inner and leading empty tokens are kept, but a trailing run of
// separators adds none. Separators alone give a single empty token. There is no quoting, and bytes
// above 127 are ordinary, even as the separator. Empty text fails with -1 and gives no array.
TEST(ParseString, SplitsAtEverySeparatorAndDropsOnlyTrailingOnes) {
    const SplitRow rows[] = {
        {"three letters", "a,b,c", ',', 0, {"a", "b", "c"}},
        {"two in a row give an empty token", "a,,b", ',', 0, {"a", "", "b"}},
        {"leading separator gives an empty first token", ",a", ',', 0, {"", "a"}},
        {"trailing run is dropped", "a,b,,,", ',', 0, {"a", "b"}},
        {"separators only give one empty token", ",,,", ',', 0, {""}},
        {"no separator gives the whole text", "abc", ',', 0, {"abc"}},
        {"blanks next to separators stay", " a , b ", ',', 0, {" a ", " b "}},
        {"no quoting", "\"a,b\"", ',', 0, {"\"a", "b\""}},
        {"another separator", "x;y,z;", ';', 0, {"x", "y,z"}},
        {"the domain text of a typical run",
         "ps,40,-100,25,17,1.2,1.2",
         ',',
         0,
         {"ps", "40", "-100", "25", "17", "1.2", "1.2"}},
        {"bytes above 127 and controls are plain bytes",
         "\xff\x80,\x01\x7f",
         ',',
         0,
         {"\xff\x80", "\x01\x7f"}},
        {"a separator above 127",
         "a\xe9"
         "b\xe9",
         '\xe9',
         0,
         {"a", "b"}},
        {"empty text", "", ',', -1, {}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        Tokens t;
        EXPECT_EQ(parse_string(row.text, row.sep, &t.count, &t.array), row.rc);
        EXPECT_EQ(t.count, static_cast<int>(row.tokens.size()));
        EXPECT_EQ(t.words(), row.tokens);
        // Tokens point into a copy of the text, so the first one is never the input pointer.
        if (row.rc == 0) {
            // The first token is the start of the copy, never the input.
            EXPECT_NE(t.array[0], row.text);
        } else {
            EXPECT_EQ(t.array, nullptr);
        }
    }
}

// A null text fails, and the count of 7 set before the call is reset to 0.
TEST(ParseString, NullTextFailsWithCountZero) {
    Tokens t;
    t.count = 7;
    EXPECT_EQ(parse_string(nullptr, ',', &t.count, &t.array), -1);
    EXPECT_EQ(t.count, 0);
    EXPECT_EQ(t.array, nullptr);
}

TEST(ParseString, InputIsLeftUntouched) {
    char text[] = "a,b";
    Tokens t;
    ASSERT_EQ(parse_string(text, ',', &t.count, &t.array), 0);
    // Writing into a token leaves the caller's text as it was, because the tokens live in the
    // copy.
    t.array[0][0] = 'z';
    EXPECT_STREQ(text, "a,b");
}

// 100000 "x," pairs followed by 70000 "y" characters must give 100001 tokens, the last one 70000
// characters long.
TEST(ParseString, VeryLongText) {
    // 100000 one-letter tokens and a long final token, no fixed limit.
    std::string text;
    for (int i = 0; i < 100000; ++i) {
        text += "x,";
    }
    const std::string last(70000, 'y');
    text += last;
    Tokens t;
    ASSERT_EQ(parse_string(text.c_str(), ',', &t.count, &t.array), 0);
    ASSERT_EQ(t.count, 100001);
    for (int i = 0; i < 100000; ++i) {
        ASSERT_STREQ(t.array[i], "x") << i;
    }
    EXPECT_EQ(std::string(t.array[100000]), last);
}

// A null array is released without error whatever the count.
TEST(FreeParsedArray, NothingToReleaseIsFine) {
    EXPECT_EQ(free_parsed_array(0, nullptr), 0);
    EXPECT_EQ(free_parsed_array(3, nullptr), 0);
}

struct CommandRow {
    const char *why;
    const char *line;
    int rc;
    Words words;
};

// Runs of blanks separate words, trailing blanks begin no word, and a leading blank gives an empty
// first word. A quote opens a quoted word only at the start of a word after the first, and text
// after the closing quote joins that word. The array ends with a null entry after the last word.
TEST(ParseCommand, BlankSeparatedWordsWithQuotes) {
    const CommandRow rows[] = {
        {"a quoted pair between two words", "ls \"a b\" c", 0, {"ls", "a b", "c"}},
        {"two blanks act as one", "a  b", 0, {"a", "b"}},
        {"trailing blanks begin no word", "a b   ", 0, {"a", "b"}},
        {"an unclosed quote runs to the end", "a \"b  c", 0, {"a", "b  c"}},
        {"an empty quoted word", "a \"\" b", 0, {"a", "", "b"}},
        {"text right after a closing quote stays with the word",
         "a \"b c\"d e",
         0,
         {"a", "b cd", "e"}},
        {"the first word is taken as it stands, quote included",
         "\"a b\" c",
         0,
         {"\"a", "b\"", "c"}},
        {"a leading blank gives an empty first word", " a", 0, {"", "a"}},
        {"a quote inside a word is an ordinary byte", "a\"b c", 0, {"a\"b", "c"}},
        {"one word", "word", 0, {"word"}},
        {"empty line", "", -1, {}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        Tokens t;
        EXPECT_EQ(parse_command(row.line, &t.count, &t.array), row.rc);
        EXPECT_EQ(t.words(), row.words);
        if (row.rc == 0) {
            // The entry at index count is null, so the array can be walked like an argument
            // vector.
            EXPECT_EQ(t.array[t.count], nullptr) << "terminating entry";
        } else {
            EXPECT_EQ(t.count, 0);
            EXPECT_EQ(t.array, nullptr);
        }
    }
}

// A null line fails with -1 and a count of 0.
TEST(ParseCommand, NullLineFails) {
    Tokens t;
    EXPECT_EQ(parse_command(nullptr, &t.count, &t.array), -1);
    EXPECT_EQ(t.count, 0);
}

// The words alternate "w" and the quoted "q q", so the odd index 19999 is "q q". Index 20000 holds
// the terminating null.
TEST(ParseCommand, ManyWords) {
    std::string line;
    for (int i = 0; i < 20000; ++i) {
        line += (i % 2 == 0) ? "w   " : "\"q q\" ";
    }
    Tokens t;
    ASSERT_EQ(parse_command(line.c_str(), &t.count, &t.array), 0);
    ASSERT_EQ(t.count, 20000);
    EXPECT_STREQ(t.array[0], "w");
    EXPECT_STREQ(t.array[19999], "q q");
    EXPECT_EQ(t.array[20000], nullptr);
}

struct CommandLineRow {
    const char *why;
    const char *program;
    const char *line;
    int rc;
    Words words;
};

// The program name, with null read as empty, becomes word 0 ahead of the parsed line. The call
// fails only for a null line or when both texts are empty.
TEST(ParseCommandLine, ProgramNameBecomesTheFirstWord) {
    const CommandLineRow rows[] = {
        {"name and arguments", "prog", "-x \"a b\"", 0, {"prog", "-x", "a b"}},
        {"empty argument line", "prog", "", 0, {"prog"}},
        {"empty program name", "", "a", 0, {"", "a"}},
        {"null program name counts as empty", nullptr, "a b", 0, {"", "a", "b"}},
        {"both empty", "", "", -1, {}},
        {"null line", "prog", nullptr, -1, {}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        Tokens t;
        EXPECT_EQ(parse_command_line(row.program, row.line, &t.count, &t.array), row.rc);
        EXPECT_EQ(t.words(), row.words);
        if (row.rc == 0) {
            EXPECT_EQ(t.array[t.count], nullptr);
        } else {
            EXPECT_EQ(t.count, 0);
        }
    }
}

} // namespace
