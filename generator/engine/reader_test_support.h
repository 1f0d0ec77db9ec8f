#pragma once

// Test support: one engine run whose trace messages are collected.

#include "generator/engine/tarnmill.h"
#include "generator/engine/tree_description.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace twk::engine {

class ReaderTest : public ::testing::Test {
  protected:
    ParsedObj* parse(std::string_view text) { return run.processData(text); }

    // The object that name finds in the tree; fails the test when there is none.
    ParsedObj& object(std::string_view name) {
        ParsedObj* found = run.findByName(name);
        EXPECT_NE(found, nullptr) << "no object " << name;
        return found ? *found : fallback_;
    }

    // The tree part of describeTree (everything before the list sections).
    std::string tree() const {
        std::string all = describeTree(run);
        return all.substr(0, all.find("[styles]\n"));
    }

    std::vector<std::string> traces;
    Tarnmill run{[this](const std::string& message) { traces.push_back(message); }};

  private:
    ParsedObj fallback_{-1};
};

} // namespace twk::engine
