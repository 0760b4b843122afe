/*
 * Turns a JSON text into a ServicesConfig, starting from the defaults and overwriting what the
 * text validly sets. LoadServicesConfig reads the file and hands it to ParseServicesConfig, which
 * checks size, syntax, root type and version before it reads sections through Reader. A failure in
 * those checks yields the defaults as a whole; a bad field later costs just that field. Problems
 * are reported as log warnings, not to the caller.
 */
#include "services/services_config.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <vector>

#include "engine/content_file.h"
#include "engine/log.h"
#include "host/json_node.h"
#include "level/json_reader.h"

namespace services {

namespace {
using nlohmann::json;

// Applied twice: as the limit when reading the file and again on the text, because
// ParseServicesConfig can be called directly.
constexpr size_t kMaxConfigBytes = 64 * 1024;
constexpr int kConfigVersion = 1;

// The range of every number of the file (docs/services-config.md); a value outside is clamped.
struct NumberRange {
  double lowest;
  double highest;
};
// The upper end is the largest uint32_t, which is what lets the seed be cast to that type after
// clamping.
constexpr NumberRange kSeedRange{0.0, 4294967295.0};
constexpr NumberRange kFailureRateRange{0.0, 1.0};
constexpr NumberRange kDelayRange{0.0, 60.0};
constexpr NumberRange kAdSecondsRange{0.0, 300.0};

// A stream's default format shows six significant digits, so the seed's upper bound appears in
// warnings as 4.29497e+09.
std::string ShowNumber(double value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

// Reads typed fields and leaves the output as it was when a field is missing or of the wrong type,
// so callers fill in defaults first. It holds a reference to the root and hands out pointers into
// it; the root must outlive both.
class Reader {
 public:
  Reader(const json& root, const std::string& source) : root_(root), source_(source) {}

  // Gives null both for a missing section and for one that is not an object, the latter with a
  // warning. The reading methods accept null as "nothing set", so most callers need no check of
  // their own.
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
  void Number(const json* section, const char* section_name, const char* field, NumberRange range,
              double& out) {
    if (const json* v = Field(section, field)) {
      if (!v->is_number()) {
        Warn(std::string(section_name) + "." + field, "is not a number");
        return;
      }
      const double value = v->get<double>();
      // NaN is caught first because clamp would hand it back unchanged. It becomes the lowest
      // value, and since NaN differs from everything the warning below is logged too. A
      // failureRate of 1.5 becomes 1.
      const double clamped =
          std::isnan(value) ? range.lowest : std::clamp(value, range.lowest, range.highest);
      if (clamped != value) {
        eng::LogWarning("services config " + source_ + ": " + section_name + "." + field + " lies outside " +
                        ShowNumber(range.lowest) + " to " + ShowNumber(range.highest) + "; using " +
                        ShowNumber(clamped));
      }
      out = clamped;
    }
  }
  // Names every field of `section` that this build does not read: a misspelt field would
  // otherwise keep its default without a word.
  void Known(const json* section, const std::string& section_name,
             std::initializer_list<const char*> fields) {
    if (!section) return;
    for (auto it = section->begin(); it != section->end(); ++it) {
      bool known = false;
      // The comparison is exact, so "sdkkey" is reported although "sdkKey" is known. This just
      // warns; the field lists here have to be kept in step with the reads in ParseServicesConfig.
      for (const char* field : fields) known = known || it.key() == field;
      if (!known) {
        eng::LogWarning("services config " + source_ + ": unknown field " +
                        (section_name.empty() ? std::string() : section_name + ".") +
                        eng::QuoteForLog(it.key(), 80) + " is ignored");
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
    // Starts from the default, so a missing section or field is checked like a given one. Whatever
    // was written, out ends up as known: "backend": "other" under push gives a warning and
    // "local".
    std::string name = out;
    Text(section, section_name, "backend", name);
    if (name != known) {
      Warn(std::string(section_name) + ".backend",
           std::string("names no implementation of this build; using \"") + known + "\"");
      name = known;
    }
    out = name;
  }
  void Warn(const std::string& field, const std::string& problem) {
    eng::LogWarning("services config " + source_ + ": " + field + " " + problem + "; the default is kept");
  }

 private:
  // Null means that the section or the field is absent. A field written as JSON null is found, and
  // then fails the caller's type check with a warning.
  static const json* Field(const json* section, const char* field) {
    if (!section) return nullptr;
    auto found = section->find(field);
    return found == section->end() ? nullptr : &*found;
  }
  const json& root_;
  std::string source_;
};

bool StatusFromName(const std::string& name, host::DependencyStatus& out) {
  // Tries the numeric values from 0 up to UnavailableOther, so a status numbered above that one
  // would not be found. The match is case-sensitive, and out is written on a match alone.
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

ServicesConfig ParseServicesConfig(const std::string& text, const std::string& sourcePath) {
  ServicesConfig config;
  const std::string source = eng::QuoteForLog(sourcePath, 400);
  if (text.size() > kMaxConfigBytes) {
    eng::LogWarning("services config " + source + ": larger than 64 KB; using the defaults");
    return config;
  }
  // As strict as a level file: nesting bounded before the tree is built, and a key given twice
  // refused (a second "record" object would otherwise silently win).
  levels::JsonDocument doc = levels::ParseJson(text, host::JsonNode::kMaxDepth);
  if (!doc.ok()) {
    eng::LogWarning("services config " + source + ": " + doc.error + "; using the defaults");
    return config;
  }
  const json root = std::move(doc.value);
  // Must come before the lookups below, which expect an object; valid JSON such as [] or 5 stops
  // here.
  if (!root.is_object()) {
    eng::LogWarning("services config " + source + ": not a JSON object; using the defaults");
    return config;
  }
  const auto version = root.find("version");
  if (version == root.end()) {
    eng::LogWarning("services config " + source + ": no \"version\"; read as version " +
                    std::to_string(kConfigVersion));
  } else if (!version->is_number_integer() || version->get<int64_t>() != kConfigVersion) {
    eng::LogWarning("services config " + source + ": version " + levels::ShowJsonValue(*version) +
                    " is not one this build reads (" + std::to_string(kConfigVersion) +
                    "); using the defaults");
    return config;
  }
  Reader r(root, source);
  r.Known(&root, "",
          {"version", "mediation", "attribution", "analytics", "push", "social", "store", "record"});
  // Values go to two places: ids, keys and links into settings through this reference, and backend
  // names, simulation options and switches straight into config.
  host::ServiceSettings& s = config.settings;

  const json* mediation = r.Section("mediation");
  r.Known(mediation, "mediation",
          {"backend", "sdkKey", "interstitialAdUnitId", "rewardedAdUnitId", "rewardedInterstitialAdUnitId",
           "bannerAdUnitId", "mrecAdUnitId", "simulated"});
  r.Backend(mediation, "mediation", "simulated", config.mediation);
  r.Text(mediation, "mediation", "sdkKey", s.mediationSdkKey);
  r.Text(mediation, "mediation", "interstitialAdUnitId", s.interstitialAdUnitId);
  r.Text(mediation, "mediation", "rewardedAdUnitId", s.rewardedAdUnitId);
  r.Text(mediation, "mediation", "rewardedInterstitialAdUnitId", s.rewardedInterstitialAdUnitId);
  r.Text(mediation, "mediation", "bannerAdUnitId", s.bannerAdUnitId);
  r.Text(mediation, "mediation", "mrecAdUnitId", s.mrecAdUnitId);
  if (mediation) {
    // Looked up by hand because Section searches the root alone. The two tests keep a missing
    // object silent and make one of the wrong type warn, leaving the simulation defaults.
    auto simulated = mediation->find("simulated");
    if (simulated != mediation->end() && !simulated->is_object())
      r.Warn("mediation.simulated", "is not an object");
    if (simulated != mediation->end() && simulated->is_object()) {
      const json* sim = &*simulated;
      r.Known(sim, "mediation.simulated",
              {"seed", "loadScript", "failureRate", "loadDelaySeconds", "initDelaySeconds", "adSeconds",
               "autoClose"});
      SimulatedAdNetworkOptions& o = config.simulatedAds;
      // Number works on doubles, which hold each uint32_t value exactly. The range check has
      // already run when the fraction is cut off, so 7.9 gives seed 7 and -3 gives 0.
      double seed = o.seed;
      r.Number(sim, "mediation.simulated", "seed", kSeedRange, seed);
      o.seed = static_cast<uint32_t>(std::floor(seed));
      r.Text(sim, "mediation.simulated", "loadScript", o.loadScript);
      r.Number(sim, "mediation.simulated", "failureRate", kFailureRateRange, o.failureRate);
      r.Number(sim, "mediation.simulated", "loadDelaySeconds", kDelayRange, o.loadDelaySeconds);
      r.Number(sim, "mediation.simulated", "initDelaySeconds", kDelayRange, o.initDelaySeconds);
      r.Number(sim, "mediation.simulated", "adSeconds", kAdSecondsRange, o.adSeconds);
      r.Flag(sim, "mediation.simulated", "autoClose", o.autoClose);
    }
  }

  const json* attribution = r.Section("attribution");
  r.Known(attribution, "attribution", {"backend", "devKey"});
  r.Backend(attribution, "attribution", "recording", config.attribution);
  r.Text(attribution, "attribution", "devKey", s.attributionDevKey);

  const json* analytics = r.Section("analytics");
  r.Known(analytics, "analytics", {"backend", "dependencyStatus"});
  r.Backend(analytics, "analytics", "recording", config.analytics);
  // Filled with the default's own name, so a missing field maps back to the same status. An
  // unknown name leaves analyticsStatus as it was and is reported.
  std::string status = host::DependencyStatusName(config.analyticsStatus);
  r.Text(analytics, "analytics", "dependencyStatus", status);
  if (!StatusFromName(status, config.analyticsStatus))
    r.Warn("analytics.dependencyStatus", "names no status");

  const json* push = r.Section("push");
  r.Known(push, "push", {"backend"});
  r.Backend(push, "push", "local", config.push);

  const json* social = r.Section("social");
  r.Known(social, "social", {"backend", "shareLink", "sharePicture", "shareTitle", "likedPageId"});
  r.Backend(social, "social", "memory", config.social);
  r.Text(social, "social", "shareLink", s.shareLink);
  r.Text(social, "social", "sharePicture", s.sharePicture);
  r.Text(social, "social", "shareTitle", s.shareTitle);
  r.Text(social, "social", "likedPageId", s.likedPageId);

  const json* store = r.Section("store");
  r.Known(store, "store", {"pageAddress"});
  r.Text(store, "store", "pageAddress", s.storePageAddress);

  const json* record = r.Section("record");
  r.Known(record, "record", {"toFiles"});
  // Takes a JSON true or false; 1 or "true" is refused with a warning and the default stays.
  r.Flag(record, "record", "toFiles", config.recordToFiles);
  return config;
}

ServicesConfig LoadServicesConfig(const std::string& path) {
  // A regular file of bounded size: a FIFO or a device in its place is refused, never waited on.
  std::vector<unsigned char> bytes;
  // An empty answer means success; otherwise it holds the reason, which goes into the warning
  // while the caller receives a default config.
  const std::string why = eng::ReadWholeFile(path, kMaxConfigBytes, bytes);
  if (!why.empty()) {
    eng::LogWarning("services config " + eng::QuoteForLog(path) + ": " + why + "; using the defaults");
    return {};
  }
  const std::string text(bytes.begin(), bytes.end());
  return ParseServicesConfig(text, path);
}

}  // namespace services
