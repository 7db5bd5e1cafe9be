/*
 * Puts bytes into a real pipe and checks the status and text that next() gives for each line.
 * There is no second thread: a test writes first and reads afterwards, so the text put in has to
 * fit the pipe's buffer or the write would block. Closing the writing end is what lets a reader
 * see the end of the input.
 */
#include "platforms/plain/PlainInput.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include "console/WriteAll.h"

namespace zaldor {
namespace {

struct Pipe {
    int ends[2] = {-1, -1};
    Pipe() { EXPECT_EQ(pipe(ends), 0); }
    ~Pipe() {
        // An end already closed is marked -1 and skipped, since its number may by then belong to
        // another descriptor.
        for (int end : ends)
            if (end >= 0) close(end);
    }
    void put(std::string_view text) { ASSERT_TRUE(writeAll(ends[1], text)); }
    void closeWriting() {
        close(ends[1]);
        ends[1] = -1;
    }
};

TEST(PlainInput, GivesEachLineThenTheLastWithoutANewlineThenTheEnd) {
    Pipe in;
    // Of these maxPlainLine + 100 characters the first maxPlainLine come back; the other 100 are
    // dropped, so the next line is "posledni" and not a remainder of x's.
    const std::string longLine(maxPlainLine + 100, 'x');
    in.put("vez sirky\r\n\nsever\n" + longLine + "\nposledni");
    in.closeWriting();
    PlainInput input(in.ends[0]);
    std::string line;
    for (const std::string& wanted : {std::string("vez sirky"), std::string(), std::string("sever"),
                                      std::string(maxPlainLine, 'x'), std::string("posledni")}) {
        ASSERT_EQ(input.next(line), PlainInput::Status::Line);
        EXPECT_EQ(line, wanted);
    }
    EXPECT_EQ(input.next(line), PlainInput::Status::End);
    EXPECT_EQ(input.next(line), PlainInput::Status::End);
}

TEST(PlainInput, ALineThatComesInPiecesIsOneLine) {
    Pipe in;
    PlainInput input(in.ends[0]);
    in.put("ve");
    in.put("z");
    // The "j" arrives together with the end of the first line and must be kept for the next call,
    // which gives it out once the pipe is closed.
    in.put(" nuz\nj");
    std::string line;
    ASSERT_EQ(input.next(line), PlainInput::Status::Line);
    EXPECT_EQ(line, "vez nuz");
    in.closeWriting();
    ASSERT_EQ(input.next(line), PlainInput::Status::Line);
    EXPECT_EQ(line, "j");
    EXPECT_EQ(input.next(line), PlainInput::Status::End);
}

TEST(PlainInput, AWakeUpEndsTheWaitAndTheLineStillComes) {
    Pipe in, wake;
    PlainInput input(in.ends[0], wake.ends[0]);
    wake.put("!");
    std::string line;
    EXPECT_EQ(input.next(line), PlainInput::Status::WokenUp);
    in.put("ahoj\n");
    EXPECT_EQ(input.next(line, -1), PlainInput::Status::Line);
    EXPECT_EQ(line, "ahoj");
}

TEST(PlainInput, AClosedInputIsTheEnd) {
    PlainInput input(-1);
    std::string line;
    EXPECT_EQ(input.next(line), PlainInput::Status::End);
}

}  // namespace
}  // namespace zaldor
