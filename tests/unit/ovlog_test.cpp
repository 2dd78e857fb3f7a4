/*
 * Checks the ovlog logger, whose output stream, severity threshold, module name and redirect are
 * process-wide. The fixture points output at a string stream, clears any redirect, sets the
 * threshold to trace and the module to "schemas", and unsets TARNIX_TRACE before each test. Output
 * is buffered, so Output() flushes before it reads.
 */
#include <cstdlib>
#include <regex>
#include <sstream>

#include <gtest/gtest.h>

#include "env_support.h"
#include "plugin/ovlog/ovlog.h"

namespace {

namespace ovlog = orvel::ovlog;

class OvlogTest : public testing::Test {
 protected:
  void SetUp() override {
    ovlog::SetOutput(out_);
    ovlog::StopRedirect();
    ASSERT_FALSE(ovlog::SetSeverity("trace"));
    ovlog::SetModule("schemas");
    testing_support::SetEnv("TARNIX_TRACE", std::nullopt);
  }
  void TearDown() override {
    // Flushing before switching the output sends buffered lines to out_ rather than std::cout.
    ovlog::Flush();
    ovlog::SetOutput(std::cout);
    ovlog::StopRedirect();
    testing_support::SetEnv("TARNIX_TRACE", std::nullopt);
  }
  std::string Output() {
    ovlog::Flush();
    return out_.str();
  }
  std::ostringstream out_;
};

TEST_F(OvlogTest, LineHeader) {
  ovlog::Infof("Result %d:%s", 200, "ok");
  ovlog::Errorf("Error : %s\n", "boom");
  std::string text = Output();
  // Each line starts with a severity letter, four digits, a time to the microsecond and the module
  // in brackets; a format's own trailing newline is not doubled.
  std::regex line(R"(I\d{4} \d\d:\d\d:\d\d\.\d{6} \[schemas\] Result 200:ok
E\d{4} \d\d:\d\d:\d\d\.\d{6} \[schemas\] Error : boom
)");
  EXPECT_TRUE(std::regex_match(text, line)) << text;
}

// The short line stays buffered until a 5000-byte raw write overflows the buffer, which writes
// both; nothing is left, so a flush adds nothing.
TEST_F(OvlogTest, BufferedUntilFullOrFlushed) {
  ovlog::Info("short");
  EXPECT_EQ(out_.str(), "");
  ovlog::WriteRaw(std::string(5000, 'x'));
  std::string written = out_.str();
  EXPECT_NE(written.find("] short\n"), std::string::npos);
  EXPECT_GT(written.size(), 5000u);
  EXPECT_EQ(Output(), written);
}

// A name is matched without regard to case and a digit is taken as an index; an unknown name
// returns true and keeps the threshold.
TEST_F(OvlogTest, SetSeverityByNameOrIndex) {
  EXPECT_FALSE(ovlog::SetSeverity("Error"));
  EXPECT_EQ(ovlog::GetSeverity(), ovlog::Severity::kError);
  EXPECT_FALSE(ovlog::SetSeverity("1"));
  EXPECT_EQ(ovlog::GetSeverity(), ovlog::Severity::kInfo);
  EXPECT_TRUE(ovlog::SetSeverity("verbose"));
  EXPECT_EQ(ovlog::GetSeverity(), ovlog::Severity::kInfo);
}

TEST_F(OvlogTest, ConfigureTraceAtErrorSuppressesInfo) {
  ovlog::ConfigureTrace("schema-add", "error", {{"name", "orders", true}, {"version", "1", false}},
                        nullptr);
  ovlog::Info("hidden");
  ovlog::Errorf("shown %d", 1);
  std::string text = Output();
  // The header lists each flag as --name value, with "(default)" after those whose third member is
  // false.
  EXPECT_EQ(text.find("Trace start : schema-add --name orders --version 1 (default) \n"), 0u)
      << text;
  EXPECT_EQ(text.find("hidden"), std::string::npos);
  EXPECT_NE(text.find("] shown 1\n"), std::string::npos);
}

TEST_F(OvlogTest, ConfigureTraceOffWritesNothing) {
  ovlog::ConfigureTrace("schemas", "OFF", {}, nullptr);
  ovlog::Errorf("x");
  ovlog::WriteRaw("y");
  EXPECT_EQ(Output(), "");
}

TEST_F(OvlogTest, UnknownLevelKeepsThreshold) {
  ovlog::ConfigureTrace("schemas", "loud", {}, nullptr);
  EXPECT_EQ(ovlog::GetSeverity(), ovlog::Severity::kTrace);
}

TEST_F(OvlogTest, HostTraceRedirectsWithoutHeader) {
  testing_support::SetEnv("TARNIX_TRACE", "1");
  std::ostringstream traced;
  sdk::trace::Printer printer(traced);
  // With TARNIX_TRACE set and a printer given, the header and messages go to the printer without
  // the line prefix, even at level "off", and out_ gets nothing.
  ovlog::ConfigureTrace("schemas", "off", {}, &printer);
  ovlog::Infof("endpoint %s", "https://x");
  ovlog::Errorf("failed");
  EXPECT_EQ(Output(), "");
  EXPECT_EQ(traced.str(), "Trace start : schemas \nendpoint https://x\nfailed\n");
}

}  // namespace
