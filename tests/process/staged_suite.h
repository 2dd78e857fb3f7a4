// A parameterised suite whose cases share servers that start once for the whole suite.
#pragma once

#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace testing_orvel {

// `Stage` has `std::optional<std::string> Start()`, giving the error text when a server does
// not come up; each case asserts `StartError()` is empty before using `GetStage()`.
template <class Stage, class Param>
class StagedSuite : public testing::TestWithParam<Param> {
 protected:
  static void SetUpTestSuite() {
    stage_ = new Stage;
    startError_ = stage_->Start();
  }
  static void TearDownTestSuite() {
    delete stage_;
    stage_ = nullptr;
  }

  static const Stage& GetStage() { return *stage_; }
  static const std::optional<std::string>& StartError() { return startError_; }

 private:
  static inline Stage* stage_ = nullptr;
  static inline std::optional<std::string> startError_;
};

}  // namespace testing_orvel
