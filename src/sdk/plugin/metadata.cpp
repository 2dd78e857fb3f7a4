/*
 * Builds the metadata record's JSON by appending to one string: EncodeMetadata opens the object
 * and calls Writer for each field in turn, and nested arrays pass lambdas that write each
 * element's keys. Writer holds a reference to the output, so every call appends in call order, and
 * the caller decides the commas by marking each object's first key.
 */
#include "sdk/plugin/metadata.h"

#include "sdk/json/json.h"

namespace sdk::plugin {
namespace {

// The record is written field by field: it is sent on every handshake, and a document tree
// of a few hundred texts cost more than the rest of the handshake.
class Writer {
 public:
  std::string& out;

  // A comma goes before every key but an object's first; leaving `first` off an object's opening
  // key would give a leading comma, as in "{,".
  Writer& Key(std::string_view key, bool first = false) {
    if (!first) out += ',';
    out += '"';
    out += key;
    out += "\":";
    return *this;
  }
  void String(std::string_view text) { json::AppendString(out, text); }
  void Bool(bool value) { out += value ? "true" : "false"; }
  // An absent list is written as null and an empty one as [], so the two stay apart.
  void List(const std::optional<std::vector<std::string>>& list) {
    if (!list) {
      out += "null";
      return;
    }
    out += '[';
    for (std::size_t i = 0; i < list->size(); ++i) {
      if (i > 0) out += ',';
      String((*list)[i]);
    }
    out += ']';
  }
  void Version(const VersionType& v) {
    out += "{\"Major\":" + std::to_string(v.Major) + ",\"Minor\":" + std::to_string(v.Minor) +
           ",\"Build\":" + std::to_string(v.Build) + "}";
  }
  // Each element of `items` written by `write`, between brackets.
  template <class T, class F>
  void Array(const std::vector<T>& items, F write) {
    out += '[';
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (i > 0) out += ',';
      // Each element is an object whose braces come from here, so `write` must begin with a key
      // marked first.
      out += '{';
      write(items[i]);
      out += '}';
    }
    out += ']';
  }
};

}  // namespace

std::string EncodeMetadata(const PluginMetadata& m) {
  std::string out;
  // Reserves 64 KB so that a record up to that size is built without reallocating.
  out.reserve(64 * 1024);
  Writer w{out};
  out += '{';
  w.Key("Name", true).String(m.Name);
  w.Key("Aliases").List(m.Aliases);
  w.Key("Version").Version(m.Version);
  w.Key("MinCliVersion").Version(m.MinCliVersion);
  w.Key("Namespaces").Array(m.Namespaces, [&](const Namespace& ns) {
    w.Key("ParentName", true).String(ns.ParentName);
    w.Key("Name").String(ns.Name);
    w.Key("Aliases").List(ns.Aliases);
    w.Key("Description").String(ns.Description);
  });
  w.Key("Commands").Array(m.Commands, [&](const Command& c) {
    w.Key("Namespace", true).String(c.Namespace);
    w.Key("Name").String(c.Name);
    w.Key("Alias").String(c.Alias);
    w.Key("Aliases").List(c.Aliases);
    w.Key("Description").String(c.Description);
    w.Key("Usage").String(c.Usage);
    w.Key("Flags").Array(c.Flags, [&](const Flag& f) {
      w.Key("Name", true).String(f.Name);
      w.Key("Description").String(f.Description);
      w.Key("HasValue").Bool(f.HasValue);
      w.Key("Hidden").Bool(f.Hidden);
    });
    w.Key("Hidden").Bool(c.Hidden);
  });
  w.Key("SDKVersion").Version(m.SDKVersion);
  out += '}';
  return out;
}

}  // namespace sdk::plugin
