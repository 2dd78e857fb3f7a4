/*
 * Lists every command the plugin offers, as rows that pair a definition function with an
 * implementation. Init is bound to its own function, RunInit. Every other row uses Bind<C>, which
 * runs the shared admin preparation through RunAdminCommand and then builds C and calls its Run.
 * GetCLICommands asks each row for its definition in the mode of a given CLI name.
 */
#include "plugin/commands/command_table.h"

#include "plugin/commands/certificates/certificates.h"
#include "plugin/commands/cluster/broker.h"
#include "plugin/commands/cluster/broker_config.h"
#include "plugin/commands/cluster/cluster.h"
#include "plugin/commands/cluster/cluster_config.h"
#include "plugin/commands/cluster/entity_config.h"
#include "plugin/commands/connectors/connector_config_vesk.h"
#include "plugin/commands/geo/geo_cluster.h"
#include "plugin/commands/geo/geo_cluster_add.h"
#include "plugin/commands/geo/geo_cluster_apikey.h"
#include "plugin/commands/geo/geo_cluster_remove.h"
#include "plugin/commands/geo/geo_clusters.h"
#include "plugin/commands/geo/geo_replicator_change.h"
#include "plugin/commands/geo/geo_replicator_create.h"
#include "plugin/commands/groups/group.h"
#include "plugin/commands/groups/group_delete.h"
#include "plugin/commands/groups/group_reset.h"
#include "plugin/commands/groups/groups.h"
#include "plugin/commands/iam/iam_add_release_to_team.h"
#include "plugin/commands/iam/iam_service_id.h"
#include "plugin/commands/iam/iam_service_id_create.h"
#include "plugin/commands/iam/iam_service_ids.h"
#include "plugin/commands/init/init.h"
#include "plugin/commands/schemas/schema_add.h"
#include "plugin/commands/schemas/schema_remove.h"
#include "plugin/commands/schemas/schema_verify.h"
#include "plugin/commands/schemas/schemas.h"
#include "plugin/commands/topics/topic.h"
#include "plugin/commands/topics/topic_create.h"
#include "plugin/commands/topics/topic_delete.h"
#include "plugin/commands/topics/topic_delete_records.h"
#include "plugin/commands/topics/topic_partitions_set.h"
#include "plugin/commands/topics/topic_update.h"
#include "plugin/commands/topics/topics.h"
#include "plugin/mode.h"

namespace orvel {

std::span<const CommandRow> CommandTable() {
  // The array is static, so the returned span stays valid for the whole run. Because it is
  // constexpr, each entry must be a function pointer known at compile time, such as a Bind<C>
  // instance.
  static constexpr CommandRow table[] = {
      {GetInitCommand, RunInit},
      {GetClusterCommand, Bind<Cluster>},
      {GetClusterConfigCommand, Bind<ClusterConfig>},
      {GetBrokerCommand, Bind<Broker>},
      {GetBrokerConfigCommand, Bind<BrokerConfig>},
      {GetEntityConfigCommand, Bind<EntityConfig>},
      {GetTopicsCommand, Bind<Topics>},
      {GetTopicCommand, Bind<Topic>},
      {GetTopicCreateCommand, Bind<TopicCreate>},
      {GetTopicDeleteCommand, Bind<TopicDelete>},
      {GetTopicUpdateCommand, Bind<TopicUpdate>},
      {GetTopicPartitionSetCommand, Bind<TopicPartitionSet>},
      {GetTopicDeleteRecordsCommand, Bind<TopicDeleteRecords>},
      {GetGroupsCommand, Bind<Groups>},
      {GetGroupCommand, Bind<Group>},
      {GetGroupResetCommand, Bind<GroupReset>},
      {GetGroupDeleteCommand, Bind<GroupDelete>},
      {GetGeoClustersCommand, Bind<GeoClusters>},
      {GetGeoClusterCommand, Bind<GeoCluster>},
      {GetGeoClusterAddCommand, Bind<GeoClusterAdd>},
      {GetGeoClusterRemoveCommand, Bind<GeoClusterRemove>},
      {GetGeoClusterApikeyCommand, Bind<GeoClusterApikey>},
      {GetGeoReplicatorCreateCommand, Bind<GeoReplicatorCreate>},
      {GetReplicatorChangeCommand<kReplicatorRestart>,
       Bind<GeoReplicatorChange<kReplicatorRestart>>},
      {GetReplicatorChangeCommand<kReplicatorPause>, Bind<GeoReplicatorChange<kReplicatorPause>>},
      {GetReplicatorChangeCommand<kReplicatorResume>, Bind<GeoReplicatorChange<kReplicatorResume>>},
      {GetReplicatorChangeCommand<kReplicatorDelete>, Bind<GeoReplicatorChange<kReplicatorDelete>>},
      {GetIamAddReleaseToTeamCommand, Bind<IamAddReleaseToTeam>},
      {GetIamServiceIdsCommand, Bind<IamServiceIds>},
      {GetIamServiceIdCommand, Bind<IamServiceId>},
      {GetIamServiceIdCreateCommand, Bind<IamServiceIdCreate>},
      {GetSchemasCommand, Bind<Schemas>},
      {GetSchemaAddCommand, Bind<SchemaAdd>},
      {GetSchemaRemoveCommand, Bind<SchemaRemove>},
      {GetSchemaVerifyCommand, Bind<SchemaVerify>},
      {GetCertificatesCommand, Bind<Certificates>},
      {GetVeskConnectorCommand<kVeskSink>, Bind<ConnectorConfigVesk<kVeskSink>>},
      {GetVeskConnectorCommand<kVeskSource>, Bind<ConnectorConfigVesk<kVeskSource>>},
  };
  return table;
}

std::vector<sdk::cli::CommandDefinition> GetCLICommands(std::string_view cliName) {
  std::vector<sdk::cli::CommandDefinition> commands;
  // No row is skipped and the table order is kept. The mode only reaches each definition function,
  // which passes its own Offered value to NewCommand, so this loop never filters by mode.
  for (const CommandRow& row : CommandTable()) commands.push_back(row.define(kNamespace, cliName));
  return commands;
}

}  // namespace orvel
