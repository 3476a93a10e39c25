// A request to run a form, {"form", "fields", "press"}, as `vertora-calc
// --batch`, scenario files and tape lines spell it. Fields and buttons are
// named by id or by name.
#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>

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

// Reads "form", "fields" (an object of name or id to text) and "press" (an
// array of button names or ids; the first section's button when absent) of
// a JSON object. Other keys are the caller's to check. Throws RequestError.
FormRequest ParseFormRequest(const nlohmann::json& request);

// The same request as JSON, fields and buttons by name.
nlohmann::ordered_json FormRequestJson(const FormSpec& form, const HeadlessRequest& run);

}  // namespace vertora
