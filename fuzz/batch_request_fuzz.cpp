// One `vertora-calc --batch` line on any bytes: either not JSON, or a
// BatchError, or an answer object whose every result field holds a text a
// form may show. Any other exception or a crash is a failure.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/catalogue.h"
#include "cli/batch.h"
#include "forms/utf.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/result_shape.h"

namespace {

// The format of a result field of `form`, or nullptr if it is none.
const vertora::Result* FindResult(const vertora::FormSpec& form, const std::string& id) {
  for (const auto& section : form.sections) {
    for (const auto& result : section.results) {
      if (std::to_string(result.id) == id) return &result;
    }
  }
  return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vertora;
  using fuzz::Require;
  const auto request =
      nlohmann::json::parse(data, data + size, nullptr, /*allow_exceptions=*/false);
  if (request.is_discarded()) return 0;

  nlohmann::ordered_json answer;
  try {
    answer = RunBatchRequest(request);
  } catch (const BatchError&) {
    return 0;
  }
  Require(answer.is_object(), "the answer is an object");
  answer.dump();  // throws on invalid UTF-8 in any text

  const FormSpec* form = FindForm(answer.at("form").get<std::string>());
  Require(form != nullptr, "the answer names the form that ran");
  Require(answer.at("messages").is_array(), "messages are a list");
  for (const auto& [id, text] : answer.at("results").items()) {
    const Result* result = FindResult(*form, id);
    Require(result != nullptr, "every result id is a result field of the form");
    const auto shown = Utf8ToUtf16(text.get<std::string>());
    Require(shown && IsResultFieldText(result->format, *shown),
            "every result field holds \"\", \"NaN\" or a text in its format");
  }
  return 0;
}
