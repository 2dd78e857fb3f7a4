// The cluster, broker and quota configuration commands as the host runs them: the real
// executable against the admin API stand-in, the static-change question answered on standard
// input, and changes read back.
// What each command prints for every case is tested in-process (tests/unit/commands).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "adminapi/server.h"
#include "process/harness.h"

namespace testing_orvel {
namespace {

using nlohmann::json;

class ClusterTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(server_.Start(), std::nullopt);
    home_.WriteSettings({{"api-url", server_.URL()}});
    home_.WriteTarnix({{"access-token", "tok"}}, json::object());
  }
  std::size_t RequestCount() { return server_.Requests().size(); }

  TempHome home_;
  adminapi::Server server_{adminapi::Options{}};
};

TEST_F(ClusterTest, StaticChangeAskedOnStandardInput) {
  const std::vector<std::string> change = {"cluster-config", "--static-config-all-brokers",
                                           "--config", "num.partitions=6"};
  auto canceled = RunOrvel(home_, change, "\n");
  ASSERT_EQ(canceled.status, 0) << canceled.err;
  EXPECT_EQ(canceled.out,
            "This will restart all brokers in the cluster.\nAre you sure? [y/N]> \n"
            "Cluster configuration update canceled.\n");
  EXPECT_EQ(RequestCount(), 0u);

  auto done = RunOrvel(home_, change, "yes\n");
  EXPECT_TRUE(done.out.ends_with("Cluster configuration updated.\nOK\n")) << done.out;
  ASSERT_EQ(RequestCount(), 1u);
  EXPECT_EQ(server_.Requests()[0].path, "/kubernetes/configmap/cluster");

  // Every broker now runs with the static value.
  auto shown = RunOrvel(home_, {"broker-config", "2", "--verbose", "--filter", "num.partitions"});
  EXPECT_NE(shown.out.find("num.partitions   6       STATIC_BROKER_CONFIG"), std::string::npos)
      << shown.out;
}

TEST_F(ClusterTest, BrokerChangeIsReadBackAndUnknownKeysAreRefused) {
  EXPECT_EQ(RunOrvel(home_, {"broker-config", "1", "-c", "num.io.threads=16"}).out,
            "Broker configuration updated.\nOK\n");
  auto shown = RunOrvel(home_, {"broker-config", "1", "-f", "num.*"});
  EXPECT_NE(shown.out.find("num.io.threads        16          false"), std::string::npos)
      << shown.out;
  EXPECT_NE(shown.out.find("num.network.threads   <default>   false"), std::string::npos)
      << shown.out;

  // One unknown key refuses the whole change.
  auto refused = RunOrvel(home_, {"broker-config", "1", "-c", "num.io.threads=4;no.such.key=1"});
  EXPECT_EQ(refused.err,
            "FAILED\nOrvel API request failed:\nError response from server. Status code: 404. "
            "Configuration 'no.such.key' does not exist.\n\n");
  EXPECT_NE(RunOrvel(home_, {"broker", "1"}).out.find("num.io.threads   16 "), std::string::npos);
  EXPECT_NE(RunOrvel(home_, {"broker", "9"}).err.find("Broker '9' does not exist."),
            std::string::npos);
}

TEST_F(ClusterTest, QuotasOfEncodedAndDefaultEntities) {
  const std::vector<std::string> user = {"entity-config", "--user", "u-a/b c", "--client-default"};
  auto set = user;
  set.insert(set.end(), {"-c", "producer_byte_rate=1024;consumer_byte_rate=2048"});
  EXPECT_EQ(RunOrvel(home_, set).out, "Entity configuration updated.\nOK\n");

  EXPECT_EQ(RunOrvel(home_, user).out,
            "Name                 Value   \nconsumer_byte_rate   2048   \n"
            "producer_byte_rate   1024   \nOK\n");
  // Neither the user alone nor the default client shares the quotas of the pair.
  EXPECT_EQ(RunOrvel(home_, {"entity-config", "--user", "u-a/b c"}).out, "Name   Value   \nOK\n");
  EXPECT_EQ(RunOrvel(home_, {"entity-config", "--client-default"}).out, "Name   Value   \nOK\n");

  auto reset = user;
  reset.insert(reset.end(), {"-d", "-c", "consumer_byte_rate"});
  RunOrvel(home_, reset);
  EXPECT_EQ(RunOrvel(home_, user).out,
            "Name                 Value   \nproducer_byte_rate   1024   \nOK\n");
  EXPECT_EQ(server_.Requests()[0].target, "/admin/entities/users/u-a%2Fb%20c/clients//configs");
}

}  // namespace
}  // namespace testing_orvel
