/*
 * Parses a form request's JSON text, refusing any duplicate keys it finds through a parser
 * callback. It resolves "form", "fields" and "press" into a FormSpec, UTF-16 field texts and
 * button ids, and writes a HeadlessRequest back as JSON. ParseRequestJson produces the object that
 * ParseFormRequest reads. Each refusal here throws a RequestError whose message is for the user.
 * FormRequestJson names fields by name, falling back to the id when the form has no name for it,
 * and writes buttons by section name.
 */
#include "keep/form_request.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "app/catalogue.h"
#include "forms/field_keys.h"
#include "forms/utf.h"

namespace vertora {
namespace {

using nlohmann::json;

// A button by its id (a number) or its name (a text).
int ParseButton(const json& button, const FormSpec& form) {
  // The number is range-checked as int64 first, so get<int>() cannot narrow it. A number outside
  // int's range is neither an id nor a text, so no section is found.
  const bool isId = button.is_number_integer() &&
                    button.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                    button.get<std::int64_t>() <= std::numeric_limits<int>::max();
  const Section* section = isId                 ? form.section(button.get<int>())
                           : button.is_string() ? form.sectionNamed(button.get<std::string>())
                                                : nullptr;
  if (section == nullptr) {
    // An array or object is named by its type: dump() recurses, and a deep one overflows the stack.
    const std::string shown = button.is_primitive()
                                  ? button.dump(-1, ' ', false, json::error_handler_t::replace)
                                  : button.type_name();
    throw RequestError("button " + shown + " is no section of " + std::string(form.className) +
                       "; its buttons are " + ButtonNames(form));
  }
  return section->button;
}

// nlohmann's messages start with "[json.exception.parse_error.101] "; the user needs the rest.
std::string WithoutExceptionTag(const std::string& what) {
  const auto tagEnd = what.find("] ");
  return what.starts_with("[json.exception.") && tagEnd != std::string::npos
             ? what.substr(tagEnd + 2)
             : what;
}

// The first key a request gives twice, among its own keys and those of its
// "fields": the parser keeps only the last of them, which would silently
// drop what the caller meant.
class DuplicateKeys {
 public:
  // The parser's callback: it reports an object's start at the depth of the
  // value it is, and a key at the depth of the object that holds it.
  bool operator()(int depth, json::parse_event_t event, const json& parsed) {
    // Depth 1 is a top-level key or the value object of one, and requestKey_ then holds that key.
    // So only the keys of the "fields" object are collected, each such object afresh.
    if (event == json::parse_event_t::object_start && depth == 1) {
      inFields_ = requestKey_ == "fields";
      fieldKeys_.clear();
    } else if (event == json::parse_event_t::key && depth == 1) {
      requestKey_ = parsed.get<std::string>();
      Note(requestKeys_, requestKey_, "");
    } else if (event == json::parse_event_t::key && depth == 2 && inFields_) {
      Note(fieldKeys_, parsed.get<std::string>(), "field ");
    }
    // Returning true keeps every value; the callback only watches.
    return true;
  }

  const std::optional<std::string>& found() const { return found_; }

 private:
  void Note(std::set<std::string>& keys, const std::string& key, std::string_view what) {
    // Only the first duplicate is recorded; later ones leave found_ as it is.
    if (!found_ && !keys.insert(key).second) {
      found_ = std::string(what) + "\"" + key + "\" is given twice; give it once";
    }
  }

  std::string requestKey_;
  std::set<std::string> requestKeys_;
  std::set<std::string> fieldKeys_;
  bool inFields_ = false;
  std::optional<std::string> found_;
};

}  // namespace

json ParseRequestJson(std::string_view text) {
  json request;
  DuplicateKeys duplicates;
  try {
    // The parser takes its callback by value, so std::ref lets the findings be read from
    // duplicates afterwards.
    request = json::parse(text, std::ref(duplicates));
  } catch (const json::parse_error& fault) {
    throw RequestError("not JSON: " + WithoutExceptionTag(fault.what()));
  }
  if (duplicates.found()) throw RequestError(*duplicates.found());
  return request;
}

FormRequest ParseFormRequest(const json& request) {
  if (!request.contains("form") || !request["form"].is_string()) {
    throw RequestError("a request needs \"form\": the class name of a calculator");
  }
  const auto& className = request["form"].get_ref<const std::string&>();
  FormRequest parsed;
  parsed.form = FindForm(className);
  if (parsed.form == nullptr) {
    throw RequestError("unknown form " +
                       json(className).dump(-1, ' ', false, json::error_handler_t::replace));
  }
  const FormSpec& form = *parsed.form;
  HeadlessRequest& run = parsed.run;
  // Without "press", the first section's button is pressed. front() needs the form to have at
  // least one section.
  run.presses = {form.sections.front().button};
  if (request.contains("fields")) {
    const json& fields = request["fields"];
    if (!fields.is_object()) throw RequestError("\"fields\" must be an object of name to text");
    // keys[i] belongs to run.fields[i], so a clash can quote both spellings the caller used.
    std::vector<std::string_view> keys;  // by input, in the order of run.fields
    for (const auto& [key, value] : fields.items()) {
      const Input* input = InputByKey(form, key);
      if (input == nullptr) {
        throw RequestError("field \"" + key + "\" is not an input of " +
                           std::string(form.className) + "; its inputs are " + InputNames(form));
      }
      // Two keys, such as an id and a name, can name the same input. This scan of the earlier
      // fields finds that.
      for (std::size_t i = 0; i < run.fields.size(); ++i) {
        if (run.fields[i].first == input->id) {
          throw RequestError("fields \"" + std::string(keys[i]) + "\" and \"" + key +
                             "\" name the same input; give it once");
        }
      }
      keys.push_back(key);
      if (!value.is_string()) throw RequestError("field " + key + " must be a text");
      auto text = Utf8ToUtf16(value.get_ref<const std::string&>());
      if (!text) throw RequestError("field " + key + " is not valid UTF-8");
      run.fields.emplace_back(input->id, std::move(*text));
    }
  }
  if (request.contains("press")) {
    const json& presses = request["press"];
    if (!presses.is_array()) throw RequestError("\"press\" must be an array of button names");
    // The count is checked before any button is resolved.
    if (presses.size() > kMaxPresses) {
      throw RequestError("a request presses at most " + std::to_string(kMaxPresses) +
                         " buttons; this one has " + std::to_string(presses.size()));
    }
    // A given "press", even an empty one, replaces the default press.
    run.presses.clear();
    for (const json& button : presses) run.presses.push_back(ParseButton(button, form));
  }
  return parsed;
}

nlohmann::ordered_json FormRequestJson(const FormSpec& form, const HeadlessRequest& run) {
  using ordered = nlohmann::ordered_json;
  ordered fields = ordered::object();
  for (const auto& [id, text] : run.fields) {
    const std::string_view name = form.nameOf(id);
    fields[name.empty() ? std::to_string(id) : std::string(name)] = Utf16ToUtf8(text);
  }
  ordered presses = ordered::array();
  for (int button : run.presses) {
    const Section* section = form.section(button);
    // Buttons the form has no section for are left out.
    if (section != nullptr) presses.push_back(section->name);
  }
  return {{"form", form.className}, {"fields", std::move(fields)}, {"press", std::move(presses)}};
}

}  // namespace vertora
