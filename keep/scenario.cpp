/*
 * Turns scenario bytes into a fully checked FormRequest and turns a form's run back into scenario
 * text. ParseScenario bounds the size and checks UTF-8 first. CheckFormatAndVersion then vets only
 * the envelope, and the shared request parser reads the rest. Every RequestError is rethrown as a
 * ScenarioError, so callers catch one type. ReadScenarioFile puts the path in front of whatever
 * fault comes back. ScenarioText writes the envelope keys and then the request's keys, and
 * ScenarioFileName suggests a file name from a caption.
 */
#include "keep/scenario.h"

#include <cctype>
#include <nlohmann/json.hpp>

#include "forms/utf.h"
#include "keep/atomic_file.h"

namespace vertora {
namespace {

using nlohmann::json;

// Checks the object, its "format", a "version" from 1 to kScenarioVersion, and that no key outside
// the five scenario keys appears. The fields and presses themselves are left to ParseFormRequest.
void CheckFormatAndVersion(const json& scenario) {
  if (!scenario.is_object()) throw ScenarioError("not a Vertora scenario (not a JSON object)");
  // value() with a null default turns a missing "format" into null. Null differs from
  // kScenarioFormat, so a missing format gets the same message as a wrong one.
  const json format = scenario.value("format", json());
  if (format != kScenarioFormat) {
    throw ScenarioError(std::string("not a Vertora scenario (\"format\" is not \"") +
                        kScenarioFormat + "\")");
  }
  const json version = scenario.value("version", json());
  // A version written as 1.0 or "1" is not an integer and is refused, as are 0 and negative
  // numbers.
  if (!version.is_number_integer() || version.get<std::int64_t>() < 1) {
    throw ScenarioError("\"version\" must be a whole number from 1");
  }
  if (version.get<std::int64_t>() > kScenarioVersion) {
    throw ScenarioError("written by a newer Vertora (scenario version " + version.dump() +
                        "; this one reads version " + std::to_string(kScenarioVersion) + ")");
  }
  for (const auto& [key, value] : scenario.items()) {
    if (key != "format" && key != "version" && key != "form" && key != "fields" && key != "press") {
      throw ScenarioError("unknown key \"" + key +
                          "\"; a scenario has \"format\", \"version\", \"form\", \"fields\", "
                          "\"press\"");
    }
  }
}

}  // namespace

FormRequest ParseScenario(std::string_view bytes) {
  // The size is checked before any decoding, so an oversized input is refused without being
  // converted or parsed.
  if (bytes.size() > kMaxScenarioBytes) throw ScenarioError("too large to be a scenario");
  if (!Utf8ToUtf16(bytes)) throw ScenarioError("not UTF-8 text");
  FormRequest request;
  try {
    json scenario = ParseRequestJson(bytes);
    CheckFormatAndVersion(scenario);
    // A scenario may leave out "press". An empty array is put in its place, so the request parser
    // always sees one and the request presses nothing.
    if (!scenario.contains("press")) scenario["press"] = json::array();
    request = ParseFormRequest(scenario);
  } catch (const RequestError& fault) {
    throw ScenarioError(fault.what());
  }
  // An older program saved what a failed solve showed; it reopens empty.
  for (auto& [id, text] : request.run.fields) {
    if (text == kNoValueText) text.clear();
  }
  return request;
}

FormRequest ReadScenarioFile(const std::string& path) {
  std::string fault;
  // ReadWholeFile is capped at kMaxScenarioBytes, and whatever it reports in `fault` becomes the
  // message unchanged.
  const auto bytes = ReadWholeFile(path, &fault, kMaxScenarioBytes);
  if (!bytes) throw ScenarioError(fault);
  std::error_code missing;
  if (!std::filesystem::exists(path, missing)) {
    throw ScenarioError(path + ": no such file");
  }
  try {
    return ParseScenario(*bytes);
  } catch (const ScenarioError& error) {
    // ParseScenario gives the fault alone; adding the path here yields the "FILE: fault" form.
    throw ScenarioError(path + ": " + error.what());
  }
}

std::string ScenarioText(const FormSpec& form, const HeadlessRequest& run) {
  // Works on a copy, so the caller's run keeps kNoValueText. The file gets an empty text instead,
  // the same text ParseScenario would turn kNoValueText into.
  HeadlessRequest kept = run;
  for (auto& [id, text] : kept.fields) {
    if (text == kNoValueText) text.clear();
  }
  const nlohmann::ordered_json request = FormRequestJson(form, kept);
  // ordered_json keeps insertion order, so "format" and "version" come first, followed by the
  // request's keys in the order FormRequestJson gave them.
  nlohmann::ordered_json scenario = {{"format", kScenarioFormat}, {"version", kScenarioVersion}};
  for (const auto& [key, value] : request.items()) scenario[key] = value;
  // The replace handler writes invalid UTF-8 bytes as U+FFFD instead of throwing, so saving never
  // fails on a bad text.
  return scenario.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + '\n';
}

std::string ScenarioFileName(std::string_view caption, std::string_view fallback) {
  // "10. Profit margin and markup": the number orders the selector's list, it names nothing.
  std::size_t start = 0;
  while (start < caption.size() && caption[start] >= '0' && caption[start] <= '9') ++start;
  // The number is dropped only when digits are directly followed by a dot. "10. Profit" loses
  // "10.", while "2024 plan" and a bare "10" keep their digits.
  if (start > 0 && start < caption.size() && caption[start] == '.') {
    caption.remove_prefix(start + 1);
  }
  std::string name;
  // gap is set by a run of other characters only once something has been kept. A leading run
  // therefore adds nothing, and a trailing run is never written. For example, " Profit margin"
  // gives "profit-margin".
  bool gap = false;
  for (const char c : caption) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes of UTF-8 letters (0x80 and up) are kept whole: "Año" stays readable.
    const bool kept = std::isalnum(byte) != 0 || byte >= 0x80;
    if (!kept) {
      gap = !name.empty();
      continue;
    }
    if (gap) name.push_back('-');
    gap = false;
    name.push_back(static_cast<char>(std::tolower(byte)));
  }
  // When nothing was kept, as with "!!" or "12.", the fallback in lower case names the file.
  if (name.empty()) {
    name.assign(fallback);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return name + "." + kScenarioExtension;
}

}  // namespace vertora
