// A request to run a form, {"form", "fields", "press"}, as `vertora-calc
// --batch`, scenario files and tape lines spell it. Fields and buttons are
// named by id or by name.
#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

#include "forms/headless_run.h"

namespace vertora {

// A request that cannot run; the message says why, for the user.
class RequestError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct FormRequest {
  const FormSpec* form = nullptr;
  HeadlessRequest run;
};

// What a form shows when a solve finds no value: never kept as an input,
// since it would reopen as a rejected entry.
inline constexpr std::u16string_view kNoValueText = u"NaN";
// No form needs a field this long (a list of 100,000 figures is about
// 2 MiB): remembered inputs and tape entries refuse longer ones.
inline constexpr std::size_t kMaxKeptFieldBytes = std::size_t{4} << 20;

// The JSON object of a request's text. Throws RequestError for text that is
// not JSON, and for a key given twice among the request's own keys or
// those of its "fields" (a parser keeps only the last, silently dropping
// what the writer meant).
nlohmann::json ParseRequestJson(std::string_view text);

// Reads "form", "fields" (an object of name or id to text) and "press" (an
// array of button names or ids; the first section's button when absent) of
// a JSON object. Other keys are the caller's to check. Throws RequestError.
FormRequest ParseFormRequest(const nlohmann::json& request);

// The same request as JSON, fields and buttons by name.
nlohmann::ordered_json FormRequestJson(const FormSpec& form, const HeadlessRequest& run);

}  // namespace vertora
