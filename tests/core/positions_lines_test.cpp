// Input cut into lines however they end, bounded in length, and given up when it is no text.
#include "picture/bmp.h"
#include "picture/error.h"
#include "picture/picture.h"
#include "positions/lines.h"
#include "positions/notation_input.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace boardmime {
namespace {

// Reads the text through LineReader with the given byte bound. too_long() is asked right after
// each next(), so it describes the line just returned, and a "<too long>" marker replaces whatever
// that line holds so a test can see where the bound was hit.
std::vector<std::string> stream_lines(const std::string& text, std::size_t max_bytes = max_line_bytes)
{
    std::istringstream in(text);
    LineReader reader(in, max_bytes);
    std::vector<std::string> lines;
    for (std::string line; reader.next(line);)
        lines.push_back(reader.too_long() ? "<too long>" : line);
    return lines;
}

// Runs take_line until it sets more to false. The loop always runs at least once, so empty text
// gives one empty line, and text ending in a line end gives a final empty line that the stream
// reader does not give.
std::vector<std::string> memory_lines(std::string_view text)
{
    std::vector<std::string> lines;
    for (bool more = true; more;)
        lines.emplace_back(take_line(text, more));
    return lines;
}

TEST(PositionsLines, LinesEndAtLfCrOrCrlf)
{
    using Lines = std::vector<std::string>;
    const struct {
        std::string text;
        Lines lines; // as a stream gives them; text in memory gives one more, empty, after a final end
    } cases[] = {
        {"a\nb\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\r\rb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"last without an end", {"last without an end"}},
        {"", {}},
    };
    // The stream form must match each case exactly. The in-memory form is expected to gain one
    // empty line when the text is empty or ends in LF or CR, e.g. "a\nb\n" gives "a", "b", "" in
    // memory.
    for (const auto& c : cases) {
        EXPECT_EQ(stream_lines(c.text), c.lines) << c.text;
        Lines in_memory = c.lines;
        // A CRLF ending is covered by the '\n' test on the last byte; "a\r\rb" ends in 'b' and so
        // gains nothing.
        if (c.text.empty() || c.text.back() == '\n' || c.text.back() == '\r')
            in_memory.emplace_back();
        EXPECT_EQ(memory_lines(c.text), in_memory) << c.text;
    }
    // With a bound of 8, the 8-byte line is still read, so the bound is inclusive. The 9-byte line
    // is flagged, and reading goes on with "ok", so an overlong line does not swallow the one
    // after it.
    EXPECT_EQ(stream_lines("1234567\n12345678\n123456789\nok\n", 8),
              (Lines{"1234567", "12345678", "<too long>", "ok"}));

    // Bytes read ahead (to tell an input's form) come first: a CRLF may be cut between them and
    // the stream, and they are read even when the read ahead ended the stream.
    const auto with_ahead = [](const std::string& ahead, std::istringstream& in) {
        // The third argument holds bytes already taken from the stream; the reader hands them out
        // before anything it reads from in.
        LineReader reader(in, max_line_bytes, ahead);
        Lines lines;
        for (std::string line; reader.next(line);)
            lines.push_back(line);
        return lines;
    };
    std::istringstream rest("\nb\n");
    // "a\r" is read ahead and "\nb\n" is left in the stream. The CR and LF on either side of the
    // cut make one line end, so no empty line appears between "a" and "b".
    EXPECT_EQ(with_ahead("a\r", rest), (Lines{"a", "b"}));
    std::istringstream ended("");
    // get() on an empty stream reaches its end, so the stream reports itself done. The reader must
    // still give the two lines held in the ahead bytes rather than stop at once.
    ended.get();
    EXPECT_EQ(with_ahead("x\ny", ended), (Lines{"x", "y"}));
}

TEST(PositionsLines, OldMacFilesReadEveryLine)
{
    std::string text = "% an engine test file\r";
    for (int i = 0; i < 79; ++i)
        text += "f5d6c3\r";
    std::istringstream in(text);
    NotationInput input(in);
    std::size_t records = 0;
    std::size_t last_line = 0;
    // The loop ends when next() yields something that tests false; otherwise it holds a batch of
    // results, records or errors, for one call.
    while (const auto results = input.next())
        for (const auto& result : *results) {
            // The assertion stops the test at the first error and prints its message.
            ASSERT_TRUE(std::holds_alternative<Record>(result)) << std::get<NotationError>(result).message();
            ++records;
            last_line = std::get<Record>(result).line;
        }
    EXPECT_EQ(records, 79u);
    EXPECT_EQ(last_line, 80u);
}

TEST(PositionsLines, ALineOverTheBoundIsReportedAndTheNextStillRead)
{
    // The bound is what keeps memory small: the long line is never held.
    std::istringstream in("f5\n" + std::string(100000, 'f') + "\nd3\n");
    // The bound is 1000 bytes, and the middle line is 100000 bytes.
    NotationInput input(in, 1000);
    std::vector<std::string> seen;
    while (const auto results = input.next())
        for (const auto& result : *results)
            seen.push_back(std::holds_alternative<Record>(result)
                               ? "record at " + std::to_string(std::get<Record>(result).line)
                               : std::get<NotationError>(result).message());
    // The numbering goes on past the skipped line, so d3 is still record 3. The message writes the
    // bound with a space between thousands.
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "record at 1", "line 2: the line is longer than 1 000 bytes; it was not read", "record at 3"}));
}

TEST(PositionsLines, APictureGivenAsInputIsGivenUpAfterAFewLines)
{
    // Each pixel's colour is taken from its coordinates, so the encoded bytes vary across the
    // picture.
    Picture picture(64, 48, colours::white);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            picture.set_pixel(x, y, Colour::rgb(std::uint8_t(x * 4), std::uint8_t(y * 5), std::uint8_t(x ^ y)));
    const FileBytes bmp = encode_bmp(picture);
    std::istringstream in(std::string(bmp.begin(), bmp.end()));
    NotationInput input(in);
    std::vector<std::string> errors;
    while (const auto results = input.next())
        for (const auto& result : *results)
            if (const auto* error = std::get_if<NotationError>(&result))
                errors.push_back(error->reason);
    ASSERT_FALSE(errors.empty());
    // Reading stops early rather than reporting every line of the file. There are at most
    // binary_lines_allowed + 1 errors, and the last says the input does not look like text.
    EXPECT_LE(errors.size(), std::size_t(NotationInput::binary_lines_allowed + 1));
    EXPECT_NE(errors.back().find("does not look like text of positions"), std::string::npos) << errors.back();

    // Text with a stray byte or two is still read to its end.
    std::istringstream text("f5\n\x01\nf5\n\x02\nf5\nf5\n");
    NotationInput mostly_text(text);
    int records = 0;
    while (const auto results = mostly_text.next())
        for (const auto& result : *results)
            records += std::holds_alternative<Record>(result);
    EXPECT_EQ(records, 4);
}

TEST(PositionsLines, QuotedTextIsCutToAnExcerptWithItsLength)
{
    const struct {
        std::string text;
        std::size_t limit;
        std::string quoted;
    } cases[] = {
        {"short", 40, "\"short\""},
        {std::string(41, 'a'), 40, "\"" + std::string(40, 'a') + "\xE2\x80\xA6\" (41 characters)"},
        {std::string(1 << 20, 'G'), 3, "\"GGG\xE2\x80\xA6\" (1 048 576 characters)"},
        {"J\xC3\xA9r\xC3\xB4me", 3, "\"J\xC3\xA9r\xE2\x80\xA6\" (6 characters)"}, // characters, not bytes
        {"a\x01"
         "b\xC3",
         40, "\"a\\x01b\\xC3\""}, // bytes no text has
    };
    // Text within the limit is only quoted. Longer text keeps its first limit characters, then the
    // bytes \xE2\x80\xA6, then its total length in characters grouped by thousands, e.g. 1 << 20
    // gives "1 048 576". The cut counts characters, so a two-byte character is kept whole. Bytes
    // that no text has are written as \x escapes.
    for (const auto& c : cases)
        EXPECT_EQ(quoted_excerpt(c.text, c.limit), c.quoted);
}

} // namespace
} // namespace boardmime
