/*
 * Assembles the plug-in's command table by calling one factory per command, each declared in one
 * of the command headers included here. Every factory gets the same namespace constant and the
 * host's CLI name, so that it can shape its texts, flags and availability for that mode. No state
 * is kept between calls. The code fixes only which commands exist and in what order they appear. A
 * new command needs its header included and its factory call placed at the position where it
 * should show up in the host's list and in the help.
 */
#include "plugin/commands/registry.h"

#include "plugin/commands/broker.h"
#include "plugin/commands/broker_config.h"
#include "plugin/commands/certificates/certificates.h"
#include "plugin/commands/cluster.h"
#include "plugin/commands/cluster_config.h"
#include "plugin/commands/connectors/connector_config_vesk_sink.h"
#include "plugin/commands/connectors/connector_config_vesk_source.h"
#include "plugin/commands/entity_config.h"
#include "plugin/commands/geo_cluster.h"
#include "plugin/commands/geo_cluster_add.h"
#include "plugin/commands/geo_cluster_apikey.h"
#include "plugin/commands/geo_cluster_remove.h"
#include "plugin/commands/geo_clusters.h"
#include "plugin/commands/geo_replicator_create.h"
#include "plugin/commands/geo_replicator_delete.h"
#include "plugin/commands/geo_replicator_pause.h"
#include "plugin/commands/geo_replicator_restart.h"
#include "plugin/commands/geo_replicator_resume.h"
#include "plugin/commands/group.h"
#include "plugin/commands/group_delete.h"
#include "plugin/commands/group_reset.h"
#include "plugin/commands/groups.h"
#include "plugin/commands/iam_add_release_to_team.h"
#include "plugin/commands/iam_service_id.h"
#include "plugin/commands/iam_service_id_create.h"
#include "plugin/commands/iam_service_ids.h"
#include "plugin/commands/init.h"
#include "plugin/commands/schemas/schema_add.h"
#include "plugin/commands/schemas/schema_remove.h"
#include "plugin/commands/schemas/schema_verify.h"
#include "plugin/commands/schemas/schemas.h"
#include "plugin/commands/topic.h"
#include "plugin/commands/topic_create.h"
#include "plugin/commands/topic_delete.h"
#include "plugin/commands/topic_delete_records.h"
#include "plugin/commands/topic_partitions_set.h"
#include "plugin/commands/topic_update.h"
#include "plugin/commands/topics.h"
#include "plugin/mode.h"

namespace orvel {

// Builds a new vector of 38 definitions on each call, one per factory, grouped as init, cluster
// and broker settings, entity config, topics, groups, geo-replication, IAM, schemas, certificates
// and connector configs. Each factory receives kNamespace and cliName unchanged. No command is
// dropped here for the mode: one that the mode does not offer is still built, and leaving it out
// is up to the caller.
std::vector<sdk::cli::Command> GetCLICommands(std::string_view cliName) {
  // This order is the order of the host's command list and of the help.
  return {
      GetInitCommand(kNamespace, cliName),
      GetClusterCommand(kNamespace, cliName),
      GetClusterConfigCommand(kNamespace, cliName),
      GetBrokerCommand(kNamespace, cliName),
      GetBrokerConfigCommand(kNamespace, cliName),
      GetEntityConfigCommand(kNamespace, cliName),
      GetTopicsCommand(kNamespace, cliName),
      GetTopicCommand(kNamespace, cliName),
      GetTopicCreateCommand(kNamespace, cliName),
      GetTopicDeleteCommand(kNamespace, cliName),
      GetTopicUpdateCommand(kNamespace, cliName),
      GetTopicPartitionSetCommand(kNamespace, cliName),
      GetTopicDeleteRecordsCommand(kNamespace, cliName),
      GetGroupsCommand(kNamespace, cliName),
      GetGroupCommand(kNamespace, cliName),
      GetGroupResetCommand(kNamespace, cliName),
      GetGroupDeleteCommand(kNamespace, cliName),
      GetGeoClustersCommand(kNamespace, cliName),
      GetGeoClusterCommand(kNamespace, cliName),
      GetGeoClusterAddCommand(kNamespace, cliName),
      GetGeoClusterRemoveCommand(kNamespace, cliName),
      GetGeoClusterApikeyCommand(kNamespace, cliName),
      GetGeoReplicatorCreateCommand(kNamespace, cliName),
      GetGeoReplicatorRestartCommand(kNamespace, cliName),
      GetGeoReplicatorPauseCommand(kNamespace, cliName),
      GetGeoReplicatorResumeCommand(kNamespace, cliName),
      GetGeoReplicatorDeleteCommand(kNamespace, cliName),
      GetIamAddReleaseToTeamCommand(kNamespace, cliName),
      GetIamServiceIdsCommand(kNamespace, cliName),
      GetIamServiceIdCommand(kNamespace, cliName),
      GetIamServiceIdCreateCommand(kNamespace, cliName),
      GetSchemasCommand(kNamespace, cliName),
      GetSchemaAddCommand(kNamespace, cliName),
      GetSchemaRemoveCommand(kNamespace, cliName),
      GetSchemaVerifyCommand(kNamespace, cliName),
      GetCertificatesCommand(kNamespace, cliName),
      GetConnectorConfigVeskSinkCommand(kNamespace, cliName),
      GetConnectorConfigVeskSourceCommand(kNamespace, cliName),
  };
}

}  // namespace orvel
