/*
 * Checks that DialogCopyText joins a dialog's title, message and button captions into one text,
 * with a dashed rule before, between and after them.
 */
#include "DialogText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct CopyRow {
    const char* Name;
    std::string Title;
    std::string Message;
    std::vector<std::string> Captions;
    std::string Expected;
};

const std::string Rule = "---------------------------\n";

class DialogCopy : public testing::TestWithParam<CopyRow> {};

TEST_P(DialogCopy, IsTheTitleMessageAndCaptionsBetweenRules)
{
    const CopyRow& row = GetParam();
    EXPECT_EQ(DialogCopyText(row.Title, row.Message, row.Captions), row.Expected);
}

// Three blanks follow each caption, the last one too, and an empty caption list still gives an
// empty line. The message with a zero byte is built with an explicit length, or it would end at
// that byte; its literal is split because \00 would read as one octal escape.
INSTANTIATE_TEST_SUITE_P(
    Rows, DialogCopy,
    testing::Values(
        CopyRow{"TheProgramsDialog", "sailboat", "\"x\" is an invalid float.\n\nPress OK to ignore.",
                {"OK", "Cancel"},
                Rule + "sailboat\n" + Rule + "\"x\" is an invalid float.\n\nPress OK to ignore.\n" + Rule +
                    "OK   Cancel   \n" + Rule},
        CopyRow{"ANulAndCyrillicStayAsTheyAre", "sailboat", std::string("\"3\0" "0\" угол", 10), {"OK"},
                Rule + "sailboat\n" + Rule + std::string("\"3\0" "0\" угол", 10) + "\n" + Rule + "OK   \n" + Rule},
        CopyRow{"NoButtons", "", "", {}, Rule + "\n" + Rule + "\n" + Rule + "\n" + Rule}),
    [](const testing::TestParamInfo<CopyRow>& info) { return std::string(info.param.Name); });

} // namespace
