// The item rules of the input data file: commas and line ends, quotes,
// blanks, malformed and missing items, and the messages that name them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "common/input_channel.h"

namespace bridge {
namespace {

TEST(InputChannel, TitleLinesAreWholeLinesWithCommas) {
    InputChannel in;
    in.openText("t.dat", "A, B, \"C\"\r\nsecond,line\n3\n");
    EXPECT_EQ(in.readLine("title 1"), "A, B, \"C\"");
    EXPECT_EQ(in.readLine("title 2"), "second,line");
    EXPECT_EQ(in.readInteger("count"), 3);
}

TEST(InputChannel, CommaAndLineBreakAreInterchangeable) {
    InputChannel a;
    a.openText("a", "1,2,3\n");
    InputChannel b;
    b.openText("b", "1\n2\n\n   3\n");
    for (InputChannel* in : {&a, &b}) {
        EXPECT_EQ(in->readInteger("x"), 1);
        EXPECT_EQ(in->readInteger("y"), 2);
        EXPECT_EQ(in->readInteger("z"), 3);
    }
}

TEST(InputChannel, QuotedTextKeepsCommasAndBlanks) {
    InputChannel in;
    in.openText("q", "\"HS20, 44 \" , 3\nLABEL WITH BLANKS   ,Y\n");
    EXPECT_EQ(in.readText("name"), "HS20, 44 ");
    EXPECT_EQ(in.readInteger("axles"), 3);
    EXPECT_EQ(in.readText("label"), "LABEL WITH BLANKS");  // trailing blanks dropped
    EXPECT_EQ(in.readText("flag"), "Y");
}

TEST(InputChannel, TrailingCommaEndsTheLineToo) {
    InputChannel in;
    in.openText("t", "1,2,\n3\n");
    EXPECT_EQ(in.readInteger("a"), 1);
    EXPECT_EQ(in.readInteger("b"), 2);
    EXPECT_EQ(in.readInteger("c"), 3);
}

TEST(InputChannel, NextItemLineSkipsBlankLinesAndIsZeroAtTheEnd) {
    InputChannel in;
    in.openText("n", "1\n  \r\n\n\t LEFT OVER\n\n");
    EXPECT_EQ(in.readInteger("x"), 1);
    EXPECT_EQ(in.nextItemLine(), 4);  // lines 2 and 3 hold only blanks
    EXPECT_EQ(in.readText("rest"), "LEFT OVER");
    EXPECT_EQ(in.nextItemLine(), 0);
}

TEST(InputChannel, WholeNumbersWrittenAsDecimalsAreIntegers) {
    InputChannel in;
    in.openText("w", "3.0,-2.,4E1,7.5\n");
    EXPECT_EQ(in.readInteger("a"), 3);
    EXPECT_EQ(in.readInteger("b"), -2);
    EXPECT_EQ(in.readInteger("c"), 40);
    EXPECT_THROW(in.readInteger("d"), InputError);  // a fraction is no count
}

TEST(InputChannel, RealsAreRoundedToSinglePrecision) {
    struct Case {
        const char* text;
        float expected;
    };
    const Case cases[] = {
        {"0.35", 0.35f}, {"-12.5", -12.5f}, {"2.7E4", 27000.0f}, {"1D2", 100.0f},
        {".5", 0.5f},    {"7", 7.0f},       {"+3.", 3.0f},
    };
    for (const Case& c : cases) {
        InputChannel in;
        in.openText("r", c.text);
        EXPECT_EQ(in.readReal("value"), c.expected) << c.text;
    }
}

TEST(InputChannel, MalformedOrMissingItemsStopWithFileLineSectionAndItem) {
    struct Case {
        const char* text;
        bool integer;
        const char* messagePart;
    };
    const Case cases[] = {
        {"abc\n", true, "line 1 (counts): expected an integer joint count, found \"abc\""},
        {"\n\n3.5\n", true, "line 3 (counts): expected an integer joint count, found \"3.5\""},
        {"40000\n", true, "within -32768..32767, found \"40000\""},
        {"", true, "expected an integer joint count, found the end of the file"},
        {"1.2.3\n", false, "found \"1.2.3\""},
        {"1e99\n", false, "within the range of a single-precision real"},
        {"\"12\"\n", false, "found \"12\""},  // a quoted item is text, not a number
        {"\"open\n", false, "a quoted text without its closing quote"},
    };
    for (const Case& c : cases) {
        InputChannel in;
        in.openText("bridge.dat", c.text);
        in.setSection("counts");
        try {
            if (c.integer) {
                in.readInteger("an integer joint count");
            } else {
                in.readReal("an integer joint count");
            }
            ADD_FAILURE() << "no stop for " << c.text;
        } catch (const InputError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("input data file \"bridge.dat\""), std::string::npos) << message;
            EXPECT_NE(message.find(c.messagePart), std::string::npos) << message;
        }
    }
}

// What a user's editor or a wrong file can put in front of the reader.
TEST(InputChannel, ByteOrderMarkIsSkippedAndLinesOfNoUseStopTheRun) {
    InputChannel marked;
    marked.openText("m", "\xEF\xBB\xBFTITLE\n2\n");
    EXPECT_EQ(marked.readLine("title"), "TITLE");
    EXPECT_EQ(marked.offset(), 3 + 6);  // the mark counts towards the hand-over offset
    EXPECT_EQ(marked.readInteger("count"), 2);

    struct Case {
        const char* what;
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"CR line ends", "TITLE ONE\rTITLE TWO\r3,0\r",
         "input data file \"bridge.dat\", line 1: line ends are CR only; save the file with LF "
         "(or CR LF) line ends"},
        {"CR line ends beyond the line limit", "T\r" + std::string(70000, 'x') + "\rU\r",
         "line 1: line ends are CR only"},
        // A file without line ends (a binary file, /dev/zero) stops at the limit.
        {"endless line", "TITLE\n" + std::string(65537, '\0'),
         "input data file \"bridge.dat\", line 2: a line longer than 65536 characters: is this "
         "an input data file?"},
    };
    for (const Case& c : cases) {
        InputChannel in;
        in.openText("bridge.dat", c.text);
        try {
            for (int i = 0; i < 3; ++i) in.readLine("a title line");
            ADD_FAILURE() << c.what << ": no stop";
        } catch (const InputError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << c.what << ": " << e.what();
        }
    }
    // A line of exactly the limit is read.
    InputChannel longest;
    longest.openText("l", std::string(65536, 'x') + "\n");
    EXPECT_EQ(longest.readLine("title").size(), 65536u);
}

// An item quoted in a message is cut to 40 characters, and its control bytes
// are shown as codes; a number where a label belongs is named as such.
TEST(InputChannel, QuotedItemsAreCutAndEscapedAndNumbersAreNoLabels) {
    struct Case {
        std::string text;
        bool label;
        std::string found;
    };
    const Case cases[] = {
        {std::string(1000, 'A') + "\n", false, "found \"" + std::string(40, 'A') + "...\""},
        {"A\x01\x1b[2J\x7F\n", false, "found \"A\\x01\\x1B[2J\\x7F\""},
        {"12\n", true, "expected the label, found the number \"12\"; a hint"},
    };
    for (const Case& c : cases) {
        InputChannel in;
        in.openText("bridge.dat", c.text);
        try {
            if (c.label) {
                in.readLabel("the label", "a hint");
            } else {
                in.readReal("a real");
            }
            ADD_FAILURE() << "no stop for " << c.found;
        } catch (const InputError& e) {
            EXPECT_NE(std::string(e.what()).find(c.found), std::string::npos) << e.what();
        }
    }
    InputChannel quoted;
    quoted.openText("q", "\"12\",LABEL\n");
    EXPECT_EQ(quoted.readLabel("a quoted label"), "12");  // quoted: text, not a number
    EXPECT_EQ(quoted.readLabel("a label"), "LABEL");
}

TEST(InputChannel, MissingFileNamesIt) {
    InputChannel in;
    try {
        in.open("/nonexistent/dir/bridge.dat");
        FAIL();
    } catch (const InputError& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/dir/bridge.dat"), std::string::npos);
    }
}

TEST(InputChannel, OffsetStandsAfterTheLastItemsLine) {
    InputChannel in;
    in.openText("o", "1,2\nY\n");
    in.readInteger("a");
    in.readInteger("b");
    EXPECT_EQ(in.offset(), 4);  // "1,2\n" consumed; "Y" is the next item
    EXPECT_EQ(in.readText("flag"), "Y");
}

// A file read whole at its opening, through a file and through a pipe (read
// as a stream): the same items, and at a hand-over the rest of the file
// goes on in a second channel at the byte and line where the first stopped,
// its messages naming the file and that line.
TEST(InputChannel, AFileReadWholeGoesOnFromItsRestInAnotherChannel) {
    char pattern[] = "/tmp/input-whole-XXXXXX";
    const int fd = ::mkstemp(pattern);
    ASSERT_GE(fd, 0);
    const std::string text = "\xEF\xBB\xBFTITLE ONE\nTITLE TWO\n3,\"A, B\"\n\n4.5\nX\n";
    ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::close(fd);
    const std::string path = pattern;
    for (const bool throughPipe : {false, true}) {
        SCOPED_TRACE(throughPipe ? "a pipe" : "a file");
        InputChannel in;
        FILE* pipe = nullptr;
        if (throughPipe) {
            pipe = ::popen(("cat " + path).c_str(), "r");
            ASSERT_NE(pipe, nullptr);
            in.open("/dev/fd/" + std::to_string(::fileno(pipe)));
        } else {
            in.open(path);
        }
        EXPECT_EQ(in.inMemory(), !throughPipe);
        EXPECT_EQ(in.readLine("title"), "TITLE ONE");
        EXPECT_EQ(in.readLine("title"), "TITLE TWO");
        EXPECT_EQ(in.readInteger("count"), 3);
        EXPECT_EQ(in.readText("name"), "A, B");
        // Behind it: the byte order mark (3 bytes), "TITLE ONE\n" and
        // "TITLE TWO\n" (10 each) and "3,\"A, B\"\n" (9), 32 bytes; reading
        // goes on at line 4, the empty line before the next item.
        EXPECT_EQ(in.offset(), 32);
        EXPECT_EQ(in.line(), 4);
        if (!throughPipe) {
            const long offset = in.offset();
            const int line = in.line();
            InputChannel rest;
            rest.adoptText(path, in.readRemainder(), offset, line);
            EXPECT_EQ(rest.readReal("value"), 4.5f);
            try {
                rest.readInteger("count");
                ADD_FAILURE() << "X was read as a number";
            } catch (const InputError& e) {
                EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
                EXPECT_NE(std::string(e.what()).find("line 6"), std::string::npos) << e.what();
            }
        } else {
            EXPECT_EQ(in.readReal("value"), 4.5f);
            in.close();
            ::pclose(pipe);
        }
    }
    ::unlink(pattern);
}

}  // namespace
}  // namespace bridge
