#include "cli/batch.h"

#include <charconv>

#include "app/catalogue.h"
#include "forms/headless_run.h"
#include "forms/utf.h"

namespace vertora {
namespace {

using nlohmann::json;

int ParseControlId(const std::string& key) {
  int id = 0;
  const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), id);
  if (error != std::errc() || end != key.data() + key.size()) {
    throw BatchError("field id \"" + key + "\" is not a number");
  }
  return id;
}

HeadlessRequest ParseRequest(const json& request, const FormSpec& form) {
  HeadlessRequest run;
  if (request.contains("fields")) {
    const json& fields = request["fields"];
    if (!fields.is_object()) throw BatchError("\"fields\" must be an object of id to text");
    for (const auto& [key, value] : fields.items()) {
      const int id = ParseControlId(key);
      if (form.input(id) == nullptr) {
        throw BatchError("field " + key + " is not an input of " + std::string(form.className));
      }
      if (!value.is_string()) throw BatchError("field " + key + " must be a text");
      auto text = Utf8ToUtf16(value.get_ref<const std::string&>());
      if (!text) throw BatchError("field " + key + " is not valid UTF-8");
      run.fields.emplace_back(id, std::move(*text));
    }
  }
  if (request.contains("press")) {
    const json& presses = request["press"];
    if (!presses.is_array()) throw BatchError("\"press\" must be an array of button ids");
    run.presses.clear();
    for (const json& button : presses) {
      if (!button.is_number_integer() || form.section(button.get<int>()) == nullptr) {
        throw BatchError("button " + button.dump() + " is no section of " +
                         std::string(form.className));
      }
      run.presses.push_back(button.get<int>());
    }
  }
  return run;
}

}  // namespace

nlohmann::ordered_json RunBatchRequest(const json& request) {
  if (!request.is_object()) throw BatchError("a request must be a JSON object");
  if (!request.contains("form") || !request["form"].is_string()) {
    throw BatchError("a request needs \"form\": the class name of a calculator");
  }
  const auto& className = request["form"].get_ref<const std::string&>();
  const FormSpec* form = FindForm(className);
  if (form == nullptr) throw BatchError("unknown form \"" + className + "\"");

  const HeadlessOutcome outcome = RunHeadless(*form, ParseRequest(request, *form));

  using ordered = nlohmann::ordered_json;
  ordered messages = ordered::array();
  for (const auto& message : outcome.messages) {
    messages.push_back(
        {{"caption", Utf16ToUtf8(message.caption)}, {"text", Utf16ToUtf8(message.text)}});
  }
  ordered results = ordered::object();
  for (const auto& [id, text] : outcome.results) results[std::to_string(id)] = Utf16ToUtf8(text);
  ordered out = ordered::object();
  out["form"] = className;
  out["messages"] = std::move(messages);
  out["results"] = std::move(results);
  out["report"] = outcome.report ? ordered(Utf16ToUtf8(*outcome.report)) : ordered(nullptr);
  return out;
}

}  // namespace vertora
