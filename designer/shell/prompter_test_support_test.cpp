/*
 * Checks that a scripted prompter returns the scripted answers in order and fails the running test
 * when the prompts differ from the script. Each failing case builds its prompter inside
 * EXPECT_NONFATAL_FAILURE, so the destructor's check for leftover prompts runs inside the macro as
 * well. The macro accepts exactly one failure, so a mismatched prompt must not be reported a
 * second time as left over.
 */
#include "designer/shell/prompter_test_support.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace twk {
namespace {

// Its text is repeated in the failure message that FailsOnUnexpectedPrompt looks for, so the two
// change together.
const MessageRequest question{"Delete page?", "TWK", MessageIcon::question, MessageButtons::yesNo};

TEST(ScriptedPrompter, AnswersExpectedPromptsInOrder) {
    ScriptedPrompter prompter;
    prompter.expectMessage(question, Answer::yes)
        .expectFileDialog({FileDialogRequest::Kind::open, "Open", "twp", "", "", false},
                          {true, {"twp/m1.twp"}});
    EXPECT_EQ(prompter.message(question), Answer::yes);
    FileDialogAnswer file =
        prompter.fileDialog({FileDialogRequest::Kind::open, "Open", "twp", "", "", false});
    EXPECT_TRUE(file.accepted);
    EXPECT_EQ(file.paths, std::vector<std::string>{"twp/m1.twp"});
    EXPECT_TRUE(prompter.done());
}

TEST(ScriptedPrompter, FailsOnUnexpectedPrompt) {
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPrompter prompter;
            prompter.message(question);
        },
        "unexpected prompt: message \"Delete page?\"");
}

// "Delete pages?" is not contained in the expected "Delete page?", so finding it proves that the
// failure quotes the text that really came.
TEST(ScriptedPrompter, FailsOnDifferentText) {
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPrompter prompter;
            prompter.expectMessage(question, Answer::no);
            MessageRequest other = question;
            other.text = "Delete pages?";
            prompter.message(other);
        },
        "Delete pages?");
}

TEST(ScriptedPrompter, FailsOnPromptOfAnotherKind) {
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPrompter prompter;
            prompter.expectMessage(question, Answer::no);
            prompter.chooseFont({"Arial", 12, FontFamily::swiss, false});
        },
        "expected a message");
}

// No prompt is made here: the failure comes from the destructor at the end of the inner block.
TEST(ScriptedPrompter, FailsWhenAnExpectedPromptNeverCame) {
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPrompter prompter;
            prompter.expectMessage(question, Answer::yes);
        },
        "expected prompt never came");
}

} // namespace
} // namespace twk
