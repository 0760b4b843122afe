#include "services/services_config.h"

#include <iterator>
#include <vector>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/content_file.h"
#include "engine/log.h"
#include "host/json_reader.h"

namespace services {

namespace {
using nlohmann::json;

constexpr size_t kMaxConfigBytes = 64 * 1024;

class Reader {
 public:
  Reader(const json& root, const std::string& source) : root_(root), source_(source) {}

  const json* Section(const char* name) {
    auto found = root_.find(name);
    if (found == root_.end()) return nullptr;
    if (!found->is_object()) {
      Warn(name, "is not an object");
      return nullptr;
    }
    return &*found;
  }
  void Text(const json* section, const char* section_name, const char* field, std::string& out) {
    if (const json* v = Field(section, field)) {
      if (v->is_string()) {
        out = v->get<std::string>();
      } else {
        Warn(std::string(section_name) + "." + field, "is not a text");
      }
    }
  }
  void Number(const json* section, const char* section_name, const char* field, double& out) {
    if (const json* v = Field(section, field)) {
      if (v->is_number()) {
        out = v->get<double>();
      } else {
        Warn(std::string(section_name) + "." + field, "is not a number");
      }
    }
  }
  void Flag(const json* section, const char* section_name, const char* field, bool& out) {
    if (const json* v = Field(section, field)) {
      if (v->is_boolean()) {
        out = v->get<bool>();
      } else {
        Warn(std::string(section_name) + "." + field, "is not true or false");
      }
    }
  }
  void Backend(const json* section, const char* section_name, const char* known, std::string& out) {
    std::string name = out;
    Text(section, section_name, "backend", name);
    if (name != known) {
      Warn(std::string(section_name) + ".backend", std::string("names no implementation of this build; using \"") +
                                                        known + "\"");
      name = known;
    }
    out = name;
  }
  void Warn(const std::string& field, const std::string& problem) {
    eng::LogWarning("services config " + source_ + ": " + field + " " + problem + "; the default is kept");
  }

 private:
  static const json* Field(const json* section, const char* field) {
    if (!section) return nullptr;
    auto found = section->find(field);
    return found == section->end() ? nullptr : &*found;
  }
  const json& root_;
  std::string source_;
};

bool StatusFromName(const std::string& name, host::DependencyStatus& out) {
  for (int i = 0; i <= static_cast<int>(host::DependencyStatus::UnavailableOther); ++i) {
    const auto status = static_cast<host::DependencyStatus>(i);
    if (name == host::DependencyStatusName(status)) {
      out = status;
      return true;
    }
  }
  return false;
}
}  // namespace

ServicesConfig ParseServicesConfig(const std::string& text, const std::string& source) {
  ServicesConfig config;
  if (text.size() > kMaxConfigBytes) {
    eng::LogWarning("services config " + source + ": larger than 64 KB; using the defaults");
    return config;
  }
  // Nesting is bounded before the tree is built, as for any outside JSON.
  if (!host::JsonNode::Parse(text).IsObject()) {
    eng::LogWarning("services config " + source + ": not a JSON object (or nested deeper than " +
                    std::to_string(host::JsonNode::kMaxDepth) + "); using the defaults");
    return config;
  }
  const json root = json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    eng::LogWarning("services config " + source + ": not a JSON object; using the defaults");
    return config;
  }
  Reader r(root, source);
  host::ServiceSettings& s = config.settings;

  const json* mediation = r.Section("mediation");
  r.Backend(mediation, "mediation", "simulated", config.mediation);
  r.Text(mediation, "mediation", "sdkKey", s.mediationSdkKey);
  r.Text(mediation, "mediation", "interstitialAdUnitId", s.interstitialAdUnitId);
  r.Text(mediation, "mediation", "rewardedAdUnitId", s.rewardedAdUnitId);
  r.Text(mediation, "mediation", "rewardedInterstitialAdUnitId", s.rewardedInterstitialAdUnitId);
  r.Text(mediation, "mediation", "bannerAdUnitId", s.bannerAdUnitId);
  r.Text(mediation, "mediation", "mrecAdUnitId", s.mrecAdUnitId);
  if (mediation) {
    auto simulated = mediation->find("simulated");
    if (simulated != mediation->end() && simulated->is_object()) {
      const json* sim = &*simulated;
      SimulatedAdNetworkOptions& o = config.simulatedAds;
      double seed = o.seed;
      r.Number(sim, "mediation.simulated", "seed", seed);
      o.seed = seed >= 0 && seed < 4294967296.0 ? static_cast<uint32_t>(seed) : o.seed;
      r.Text(sim, "mediation.simulated", "loadScript", o.loadScript);
      r.Number(sim, "mediation.simulated", "failureRate", o.failureRate);
      r.Number(sim, "mediation.simulated", "loadDelaySeconds", o.loadDelaySeconds);
      r.Number(sim, "mediation.simulated", "initDelaySeconds", o.initDelaySeconds);
      r.Number(sim, "mediation.simulated", "adSeconds", o.adSeconds);
      r.Flag(sim, "mediation.simulated", "autoClose", o.autoClose);
    }
  }

  const json* attribution = r.Section("attribution");
  r.Backend(attribution, "attribution", "recording", config.attribution);
  r.Text(attribution, "attribution", "devKey", s.attributionDevKey);

  const json* analytics = r.Section("analytics");
  r.Backend(analytics, "analytics", "recording", config.analytics);
  std::string status = host::DependencyStatusName(config.analyticsStatus);
  r.Text(analytics, "analytics", "dependencyStatus", status);
  if (!StatusFromName(status, config.analyticsStatus)) r.Warn("analytics.dependencyStatus", "names no status");

  const json* push = r.Section("push");
  r.Backend(push, "push", "local", config.push);

  const json* social = r.Section("social");
  r.Backend(social, "social", "memory", config.social);
  r.Text(social, "social", "shareLink", s.shareLink);
  r.Text(social, "social", "sharePicture", s.sharePicture);
  r.Text(social, "social", "shareTitle", s.shareTitle);
  r.Text(social, "social", "likedPageId", s.likedPageId);

  const json* store = r.Section("store");
  r.Text(store, "store", "pageAddress", s.storePageAddress);

  const json* record = r.Section("record");
  r.Flag(record, "record", "toFiles", config.recordToFiles);
  return config;
}

ServicesConfig LoadServicesConfig(const std::string& path) {
  // A regular file of bounded size: a FIFO or a device in its place is refused, never waited on.
  std::vector<unsigned char> bytes;
  const std::string why = eng::ReadWholeFile(path, kMaxConfigBytes, bytes);
  if (!why.empty()) {
    eng::LogWarning("services config " + eng::QuoteForLog(path) + ": " + why + "; using the defaults");
    return {};
  }
  const std::string text(bytes.begin(), bytes.end());
  return ParseServicesConfig(text, path);
}

}  // namespace services
