#pragma once

// For tests: ScriptedTextEntry, a text entry dialog that answers expected requests.

#include "designer/shell/text_entry.h"

#include <deque>
#include <gtest/gtest.h>

namespace twk {

// A TextEntry for tests: expects the given requests in order and answers each with the given
// text (none for Cancel). Any other request, or one left over, fails the running test.
class ScriptedTextEntry : public TextEntry {
  public:
    ScriptedTextEntry() = default;
    ScriptedTextEntry(const ScriptedTextEntry&) = delete;
    ScriptedTextEntry& operator=(const ScriptedTextEntry&) = delete;
    ~ScriptedTextEntry() override {
        for (const Step& step : script_) {
            ADD_FAILURE() << "expected text dialog never came: " << step.request.caption;
        }
    }

    ScriptedTextEntry& expect(TextEntryRequest request, std::optional<std::string> answer) {
        script_.push_back({std::move(request), std::move(answer)});
        return *this;
    }

    std::optional<std::string> enterText(const TextEntryRequest& request) override {
        if (script_.empty()) {
            ADD_FAILURE() << "unexpected text dialog: " << request.caption << " / " << request.label
                          << " / " << request.text;
            return std::nullopt;
        }
        Step step = std::move(script_.front());
        script_.pop_front();
        EXPECT_EQ(request.caption, step.request.caption);
        EXPECT_EQ(request.label, step.request.label);
        EXPECT_EQ(request.text, step.request.text);
        return step.answer;
    }

  private:
    struct Step {
        TextEntryRequest request;
        std::optional<std::string> answer;
    };
    std::deque<Step> script_;
};

} // namespace twk
