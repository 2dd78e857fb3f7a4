// Records of the consumer-group resources of the admin API.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "plugin/models/common.h"

namespace orvel::models {

// A topic partition held by one member; neither key is marked kOmitEmpty, so partition 0 is still
// written.
struct Assignment {
  std::string Topic;
  std::int64_t Partition = 0;

  static constexpr auto JSONFields() {
    return std::tuple{Field{"topic", &Assignment::Topic},
                      Field{"partition", &Assignment::Partition}};
  }
};

// One consumer of the group; Assignments lists the partitions it holds and is filled element by
// element by the Assignment overload of Decode in topics.cpp.
struct Member {
  std::string ConsumerId;
  std::string ClientId;
  std::string Host;
  std::vector<Assignment> Assignments;

  static constexpr auto JSONFields() {
    return std::tuple{Field{"consumer_id", &Member::ConsumerId},
                      Field{"client_id", &Member::ClientId}, Field{"host", &Member::Host},
                      Field{"assignments", &Member::Assignments}};
  }
};

// The group's offset in one partition beside that partition's end offset; every key is written,
// zeros included.
struct Offset {
  std::string Topic;
  std::int64_t Partition = 0;
  std::int64_t CurrentOffset = 0;
  std::int64_t EndOffset = 0;

  static constexpr auto JSONFields() {
    return std::tuple{Field{"topic", &Offset::Topic}, Field{"partition", &Offset::Partition},
                      Field{"current_offset", &Offset::CurrentOffset},
                      Field{"end_offset", &Offset::EndOffset}};
  }
};

// State, members and offsets of one group, read by the GroupDetail overload of Decode, which fills
// Members and Offsets through the Member and Offset overloads.
struct GroupDetail {
  std::string GroupId;
  std::string State;
  std::vector<Member> Members;
  std::vector<Offset> Offsets;

  static constexpr auto JSONFields() {
    return std::tuple{Field{"group_id", &GroupDetail::GroupId}, Field{"state", &GroupDetail::State},
                      Field{"members", &GroupDetail::Members},
                      Field{"offsets", &GroupDetail::Offsets}};
  }
};

// Body of an offset reset.
struct GroupOffsetUpdate {
  std::string Topic;
  std::string Mode;
  std::string Value;
  // With kOmitEmpty a false Execute is left out of the body rather than sent as false; ToJSON in
  // topics.cpp drops it the same way.
  bool Execute = false;

  static constexpr auto JSONFields() {
    return std::tuple{Field{"topic", &GroupOffsetUpdate::Topic, kOmitEmpty},
                      Field{"mode", &GroupOffsetUpdate::Mode, kOmitEmpty},
                      Field{"value", &GroupOffsetUpdate::Value, kOmitEmpty},
                      Field{"execute", &GroupOffsetUpdate::Execute, kOmitEmpty}};
  }
};

// One topic, partition and offset triple, decoded by the GroupOffsetResult overload of Decode; a
// list of these is the GroupOffsetResults type.
struct GroupOffsetResult {
  std::string Topic;
  std::int64_t Partition = 0;
  std::int64_t Offset = 0;

  static constexpr auto JSONFields() {
    return std::tuple{Field{"topic", &GroupOffsetResult::Topic},
                      Field{"partition", &GroupOffsetResult::Partition},
                      Field{"offset", &GroupOffsetResult::Offset}};
  }
};

}  // namespace orvel::models
