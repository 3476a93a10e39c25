// One batch request, as a JSON object, run against the memory host.
//
// In:  {"form": "ROA_3_2", "fields": {"1017": "-15"}, "press": [1]}
// Out: {"form": "ROA_3_2", "messages": [{"caption": ..., "text": ...}],
//       "results": {"1020": "-5.00"}, "report": null}
#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace vertora {

// A request that cannot run; the message says why, for the user.
class BatchError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws BatchError for a request that cannot run. Keys keep the order shown above.
nlohmann::ordered_json RunBatchRequest(const nlohmann::json& request);

}  // namespace vertora
